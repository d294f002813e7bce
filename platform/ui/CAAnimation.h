#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/CAAnimationValue.h"
#include "platform/ui/CAMediaTimingFunction.h"

enum class CAFillMode { Removed, Forwards, Backwards, Both };

// The duration an animation without one takes, as on the platform.
inline constexpr double kCAAnimationDefaultDuration = 0.25;

// An animation added to a layer. The layer keeps its own copy, so changing this object after
// adding it changes nothing there. The renderer draws each layer's animations at the run loop
// clock's now (see CALayer::presentation).
class CAAnimation {
  public:
    virtual ~CAAnimation() = default;
    virtual std::shared_ptr<CAAnimation> copy() const = 0;

    // Seconds; 0 takes the default (or, inside a group, the group's duration).
    double duration = 0;
    // Seconds after being added (the platform's begin time relative to now); inside a group,
    // after the group's start.
    double beginTime = 0;
    // The pacing of each pass; linear unless set, as on the platform.
    CAMediaTimingFunctionName timingFunction = CAMediaTimingFunctionName::Linear;
    // Passes to run (fractions allowed; 0 runs one); HUGE_VALF never ends.
    float repeatCount = 0;
    // Each pass runs forwards, then backwards.
    bool autoreverses = false;
    bool removedOnCompletion = true;
    // Whether the start value shows before the begin time (backwards) and the end value after
    // the end (forwards).
    CAFillMode fillMode = CAFillMode::Removed;
    // Called once when the animation ends (finished) or is removed or replaced before its end.
    std::function<void(bool finished)> didStop;

    // The time from being added to the end, counting repeats; infinite for endless repeats.
    // `inheritedDuration` stands in for a duration of 0.
    double activeDuration(double inheritedDuration = kCAAnimationDefaultDuration) const;

    // Applies this animation to `value`, the value of `keyPath` so far (the model's, or what
    // earlier animations made of it), `time` seconds after the animation was added. Outside the
    // animation's effect (before its begin or after its end, unless filled) `value` is left as it
    // is.
    void applyTo(std::string_view keyPath, double time, CAAnimationValue& value,
                 double inheritedDuration = kCAAnimationDefaultDuration) const;

  protected:
    // What the animation makes of `value` at `time` seconds into a pass of `duration`.
    virtual void _applyAt(std::string_view keyPath, double time, double duration,
                          CAAnimationValue& value) const = 0;
    // The share of the pass's change shown at `time` seconds into a pass of `duration`.
    virtual double _progress(double time, double duration) const;
};

// An animation of one property, named by its key path ("opacity", "position",
// "transform.scale"). An animation of a part of a value ("transform.rotation.z") changes that
// part of the value it is drawn over.
class CAPropertyAnimation : public CAAnimation {
  public:
    std::string keyPath;

  protected:
    void _applyAt(std::string_view keyPath, double time, double duration,
                  CAAnimationValue& value) const override;
    // The animated value at `time` into a pass, over `base`, the value it is drawn over.
    virtual CAAnimationValue _valueAt(double time, double duration,
                                      const CAAnimationValue& base) const = 0;
};

// From one value to another. Missing ends are taken from the value drawn under the animation:
// from and to; from and by (to = from + by); to alone or from alone (the other end is the
// underlying value); by alone (underlying to underlying + by).
class CABasicAnimation : public CAPropertyAnimation {
  public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath);
    std::shared_ptr<CAAnimation> copy() const override;

    CAAnimationValue fromValue;
    CAAnimationValue toValue;
    CAAnimationValue byValue;

  protected:
    CAAnimationValue _valueAt(double time, double duration,
                              const CAAnimationValue& base) const override;
};

// A basic animation moved by a damped spring instead of a timing function: a mass on a spring
// of the given stiffness with the given damping, starting at `initialVelocity` (in whole changes
// per second). The spring is cut off at the duration, where the end value shows.
class CASpringAnimation : public CABasicAnimation {
  public:
    static std::shared_ptr<CASpringAnimation> animationWithKeyPath(std::string keyPath);
    std::shared_ptr<CAAnimation> copy() const override;

    double mass = 1;
    double stiffness = 100;
    double damping = 10;
    double initialVelocity = 0;

    // A unit mass spring with `dampingRatio` (0 to 1: 1 does not overshoot) that settles within
    // `duration`, as the view animations with a spring ask for.
    void settleWithin(double duration, double dampingRatio);

  protected:
    double _progress(double time, double duration) const override;
};

enum class CAAnimationCalculationMode { Linear, Discrete };

// Through a list of values. `keyTimes` (as many as the values, 0 to 1, rising) says when each
// value is reached, evenly spaced when empty; `timingFunctions` paces each segment between two
// values (linear when empty). Discrete holds each value until the next one's time.
class CAKeyframeAnimation : public CAPropertyAnimation {
  public:
    static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(std::string keyPath);
    std::shared_ptr<CAAnimation> copy() const override;

    std::vector<CAAnimationValue> values;
    std::vector<double> keyTimes;
    std::vector<CAMediaTimingFunctionName> timingFunctions;
    CAAnimationCalculationMode calculationMode = CAAnimationCalculationMode::Linear;

  protected:
    CAAnimationValue _valueAt(double time, double duration,
                              const CAAnimationValue& base) const override;
};

// Animations that run together on the group's time: their begin times count from the group's
// start, those without a duration take the group's, and the group's timing function paces them
// all. Only the group's own end is reported.
class CAAnimationGroup : public CAAnimation {
  public:
    static std::shared_ptr<CAAnimationGroup> animation();
    std::shared_ptr<CAAnimation> copy() const override;

    std::vector<std::shared_ptr<CAAnimation>> animations;

  protected:
    void _applyAt(std::string_view keyPath, double time, double duration,
                  CAAnimationValue& value) const override;
};

inline constexpr const char* kCATransition = "transition";
inline constexpr const char* kCATransitionFade = "fade";

// A transition of the layer's whole content from its old look to its new one: the layer keeps a
// picture of what it drew when the transition was added and draws the new look fading in over
// it (a cross-fade; the one type there is). A layer in no tree has no old look to fade from.
class CATransition : public CAAnimation {
  public:
    static std::shared_ptr<CATransition> animation();
    std::shared_ptr<CAAnimation> copy() const override;

    std::string type = kCATransitionFade;

  protected:
    // Under the key path kCATransition: the share of the new look shown (a CGFloat, 0 to 1).
    void _applyAt(std::string_view keyPath, double time, double duration,
                  CAAnimationValue& value) const override;
};
