#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/CATransform3D.h"
#include "platform/ui/CGPath.h"
#include "platform/ui/UIColor.h"

enum class CAMediaTimingFunctionName { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

enum class CAFillMode { Removed, Forwards, Backwards, Both };

// A value an animation moves between; empty for none.
using CAAnimationValue = std::variant<std::monostate, CGFloat, CGPoint, CGSize, CGRect,
                                      CATransform3D, CGColorRef, CGPath>;

// An animation added to a layer. The layer keeps its own copy, so changing this object after
// adding it changes nothing there. Layers show their model values: an animation here is timing
// and a record of what moves, which a test reads back from the layer.
class CAAnimation {
  public:
    virtual ~CAAnimation() = default;
    virtual std::shared_ptr<CAAnimation> copy() const = 0;

    // Seconds; 0 means the platform's default of 0.25.
    double duration = 0;
    // Seconds after being added (the platform's begin time relative to now).
    double beginTime = 0;
    CAMediaTimingFunctionName timingFunction = CAMediaTimingFunctionName::Default;
    // A repeat count of HUGE_VALF never ends.
    float repeatCount = 0;
    bool autoreverses = false;
    bool removedOnCompletion = true;
    CAFillMode fillMode = CAFillMode::Removed;
    // Called once when the animation ends (finished) or is removed or replaced before its end.
    std::function<void(bool finished)> didStop;

    // The time from being added to the end, counting repeats; infinite for endless repeats.
    double activeDuration() const;
};

class CABasicAnimation : public CAAnimation {
  public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath);
    std::shared_ptr<CAAnimation> copy() const override;

    std::string keyPath;
    CAAnimationValue fromValue;
    CAAnimationValue toValue;
    CAAnimationValue byValue;
};

class CAAnimationGroup : public CAAnimation {
  public:
    static std::shared_ptr<CAAnimationGroup> animation();
    std::shared_ptr<CAAnimation> copy() const override;

    std::vector<std::shared_ptr<CAAnimation>> animations;
};

inline constexpr const char* kCATransition = "transition";
inline constexpr const char* kCATransitionFade = "fade";

// A transition of the layer's whole content from its old look to its new one (a cross-fade).
class CATransition : public CAAnimation {
  public:
    static std::shared_ptr<CATransition> animation();
    std::shared_ptr<CAAnimation> copy() const override;

    std::string type = kCATransitionFade;
};
