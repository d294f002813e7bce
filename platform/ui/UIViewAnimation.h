#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CAAnimation.h"

class CALayer;
class UIView;

enum UIViewAnimationOptions : unsigned {
    UIViewAnimationOptionNone = 0,
    UIViewAnimationOptionLayoutSubviews = 1u << 0,
    UIViewAnimationOptionAllowUserInteraction = 1u << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1u << 2,
    UIViewAnimationOptionRepeat = 1u << 3,
    UIViewAnimationOptionAutoreverse = 1u << 4,
    UIViewAnimationOptionCurveEaseInOut = 0u << 16,
    UIViewAnimationOptionCurveEaseIn = 1u << 16,
    UIViewAnimationOptionCurveEaseOut = 2u << 16,
    UIViewAnimationOptionCurveLinear = 3u << 16,
};

inline constexpr UIViewAnimationOptions operator|(UIViewAnimationOptions a,
                                                  UIViewAnimationOptions b) {
    return static_cast<UIViewAnimationOptions>(static_cast<unsigned>(a) | b);
}

// One UIView animation as it was asked for, kept for tests, with the views whose animatable
// values (frame, bounds, centre, transform, alpha, background colour) its block changed.
struct UIViewAnimationRecord {
    double duration = 0;
    double delay = 0;
    std::optional<double> springDamping;
    std::optional<double> initialSpringVelocity;
    UIViewAnimationOptions options = UIViewAnimationOptionNone;
    // The clock's time when it was asked for.
    double startTime = 0;
    std::vector<std::weak_ptr<UIView>> views;

    bool changed(const UIView& view) const;
};

// The machinery behind UIView::animate. The block runs at once and sets the final values; each
// value it changes is recorded on the view's layer as an animation under the value's key (the
// same key when the animation begins from the current state, so the earlier one is replaced and
// stops; a fresh key otherwise). The completion runs at delay + duration with finished = YES, or
// on the turn after any of those layer animations was removed, with finished = NO.
namespace UIViewAnimation {
struct Parameters {
    double duration = 0;
    double delay = 0;
    std::optional<double> springDamping;
    std::optional<double> initialSpringVelocity;
    UIViewAnimationOptions options = UIViewAnimationOptionNone;
};

void run(const Parameters& parameters, const std::function<void()>& animations,
         std::function<void(bool finished)> completion);
void performWithoutAnimation(const std::function<void()>& actions);

// Called by views as an animatable value changes; records it when inside an animation block.
void noteChange(UIView& view, CALayer& layer, const std::string& key, CAAnimationValue from,
                CAAnimationValue to);

const std::vector<UIViewAnimationRecord>& recorded();
void clearRecorded();
}  // namespace UIViewAnimation
