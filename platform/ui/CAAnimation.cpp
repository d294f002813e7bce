/*
 * Turns an animation and the seconds since it was added into a value for one key path. applyTo
 * maps that time onto a point within one pass, handling begin time, repeats, autoreversing and
 * fill modes, then calls the subclass's _applyAt. Property animations compute their value in
 * _valueAt, while groups replay their members on the paced time. _progress gives each pass's share
 * of the change, from the timing function or, for springs, from the spring's motion.
 */
#include "platform/ui/CAAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isSet(const CAAnimationValue& value) {
    return !std::holds_alternative<std::monostate>(value);
}

}  // namespace

// For example, duration 0.5 with autoreverses and repeatCount 1.5 gives 0.5*2*1.5 = 1.5 s; a
// repeat count of 0 or less runs once.
double CAAnimation::activeDuration(double inheritedDuration) const {
    if (std::isinf(repeatCount)) {
        return std::numeric_limits<double>::infinity();
    }
    const double once = (duration > 0 ? duration : inheritedDuration) * (autoreverses ? 2 : 1);
    return once * (repeatCount > 0 ? repeatCount : 1);
}

void CAAnimation::applyTo(std::string_view keyPath, double time, CAAnimationValue& value,
                          double inheritedDuration) const {
    const double pass = duration > 0 ? duration : inheritedDuration;
    const double active = activeDuration(inheritedDuration);
    const double cycle = pass * (autoreverses ? 2 : 1);
    // The negated test also rejects a NaN cycle.
    if (!(cycle > 0)) {
        return;
    }
    double t = time - beginTime;
    if (t < 0) {
        if (fillMode != CAFillMode::Backwards && fillMode != CAFillMode::Both) {
            return;
        }
        t = 0;
    }
    double within = 0;
    if (t >= active) {
        // Exactly at the end, the end value shows even without a fill.
        if (t > active && fillMode != CAFillMode::Forwards && fillMode != CAFillMode::Both) {
            return;
        }
        // The end shows where the last (perhaps partial) cycle stops, not the next one's start.
        const double cycles = active / cycle;
        // Pass 1, repeatCount 2.5: cycles is 2.5, the ceiling is 3, and within is 0.5. With
        // repeatCount 2, within is 1, which is the end value rather than 0. The 1e-9 keeps a whole
        // count that rounds slightly high inside its last cycle.
        within = (cycles - (std::ceil(cycles - 1e-9) - 1)) * cycle;
    } else {
        within = std::fmod(t, cycle);
    }
    // The second half of an autoreversing cycle runs backwards: with pass 1, within 1.5 becomes
    // 0.5.
    if (within > pass) {
        within = cycle - within;
    }
    _applyAt(keyPath, within, pass, value);
}

double CAAnimation::_progress(double time, double duration) const {
    // A pass of zero length counts as finished.
    return CAMediaTimingFunctionApply(timingFunction, duration > 0 ? time / duration : 1);
}

void CAPropertyAnimation::_applyAt(std::string_view path, double time, double duration,
                                   CAAnimationValue& value) const {
    if (keyPath == path) {
        value = _valueAt(time, duration, value);
        return;
    }
    // An animation of a part of the value ("transform.scale" drawn over "transform").
    if (keyPath.size() <= path.size() + 1 || !keyPath.starts_with(path) ||
        keyPath[path.size()] != '.') {
        return;
    }
    const std::string_view part = std::string_view(keyPath).substr(path.size() + 1);
    const CAAnimationValue underlying = CAAnimationValueComponent(value, part);
    // A value that lacks this component is left as it is.
    if (isSet(underlying)) {
        value = CAAnimationValueWithComponent(value, part, _valueAt(time, duration, underlying));
    }
}

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(std::string keyPath) {
    auto animation = std::make_shared<CABasicAnimation>();
    animation->keyPath = std::move(keyPath);
    return animation;
}

std::shared_ptr<CAAnimation> CABasicAnimation::copy() const {
    return std::make_shared<CABasicAnimation>(*this);
}

CAAnimationValue CABasicAnimation::_valueAt(double time, double duration,
                                            const CAAnimationValue& base) const {
    CAAnimationValue from = fromValue;
    CAAnimationValue to = toValue;
    // When both ends are set, byValue is ignored; a from value alone, without a by value, ends at
    // the underlying value.
    if (!isSet(from) && !isSet(to)) {
        from = base;
        to = isSet(byValue) ? CAAnimationValueAdd(base, byValue) : base;
    } else if (!isSet(to)) {
        to = isSet(byValue) ? CAAnimationValueAdd(from, byValue) : base;
    } else if (!isSet(from)) {
        from = base;
    }
    return CAAnimationValueInterpolate(from, to, _progress(time, duration));
}

std::shared_ptr<CASpringAnimation> CASpringAnimation::animationWithKeyPath(std::string keyPath) {
    auto animation = std::make_shared<CASpringAnimation>();
    animation->keyPath = std::move(keyPath);
    return animation;
}

std::shared_ptr<CAAnimation> CASpringAnimation::copy() const {
    return std::make_shared<CASpringAnimation>(*this);
}

void CASpringAnimation::settleWithin(double settlingDuration, double dampingRatio) {
    // Within the duration the swing shrinks to a thousandth of the distance.
    const double ratio = std::clamp(dampingRatio, 0.01, 1.0);
    // The envelope e^(-ratio*natural*t) falls to 1/1000 at the duration. With mass 1, stiffness
    // natural² and damping 2*ratio*natural reproduce that motion. For ratio 1 over 0.5 s: natural
    // ≈ 13.82, stiffness ≈ 190.9, damping ≈ 27.6.
    const double natural = std::log(1000.0) / (ratio * std::max(settlingDuration, 0.01));
    mass = 1;
    stiffness = natural * natural;
    damping = 2 * ratio * natural;
}

double CASpringAnimation::_progress(double time, double duration) const {
    if (time >= duration || mass <= 0 || stiffness <= 0) {
        return 1;
    }
    // The distance still to go, x, starts at 1 moving at -initialVelocity:
    // m x'' + c x' + k x = 0.
    const double natural = std::sqrt(stiffness / mass);
    // Negative damping counts as none. The defaults give natural 10 and ratio 0.5, so progress
    // overshoots 1 before it settles.
    const double ratio = std::max(0.0, damping) / (2 * std::sqrt(stiffness * mass));
    const double v0 = initialVelocity;
    double remaining = 0;
    // Each branch solves its damping case with x(0) = 1 and x'(0) = -v0; in the overdamped case, a
    // and 1 - a weight the two exponentials so that both conditions hold.
    if (ratio < 1) {
        const double damped = natural * std::sqrt(1 - ratio * ratio);
        remaining =
            std::exp(-ratio * natural * time) *
            (std::cos(damped * time) + (ratio * natural - v0) / damped * std::sin(damped * time));
    } else if (ratio == 1) {
        remaining = std::exp(-natural * time) * (1 + (natural - v0) * time);
    } else {
        const double spread = natural * std::sqrt(ratio * ratio - 1);
        const double slow = -ratio * natural + spread;
        const double fast = -ratio * natural - spread;
        const double a = (-v0 - fast) / (slow - fast);
        remaining = a * std::exp(slow * time) + (1 - a) * std::exp(fast * time);
    }
    return 1 - remaining;
}

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(
    std::string keyPath) {
    auto animation = std::make_shared<CAKeyframeAnimation>();
    animation->keyPath = std::move(keyPath);
    return animation;
}

std::shared_ptr<CAAnimation> CAKeyframeAnimation::copy() const {
    return std::make_shared<CAKeyframeAnimation>(*this);
}

CAAnimationValue CAKeyframeAnimation::_valueAt(double time, double duration,
                                               const CAAnimationValue& base) const {
    const std::size_t count = values.size();
    // With no values the underlying value shows; a single value shows throughout.
    if (count == 0) {
        return base;
    }
    if (count == 1) {
        return values.front();
    }
    const auto keyTime = [&](std::size_t i) {
        // Unless there is exactly one key time per value, key times are spaced evenly: three
        // values give 0, 0.5 and 1.
        return keyTimes.size() == count ? keyTimes[i] : double(i) / double(count - 1);
    };
    const double progress = _progress(time, duration);
    std::size_t segment = 0;
    // The segment is capped at count - 2 so that segment + 1 is always a value; three values at
    // progress 0.7 pick segment 1.
    while (segment + 2 < count && keyTime(segment + 1) <= progress) {
        ++segment;
    }
    if (calculationMode == CAAnimationCalculationMode::Discrete) {
        // At progress 1 the last value shows.
        return progress >= keyTime(segment + 1) ? values[segment + 1] : values[segment];
    }
    const double span = keyTime(segment + 1) - keyTime(segment);
    double local = span > 0 ? std::clamp((progress - keyTime(segment)) / span, 0.0, 1.0) : 1;
    // These pace progress within a segment after the animation's own timingFunction has shaped it;
    // segments without a function stay linear.
    if (segment < timingFunctions.size()) {
        local = CAMediaTimingFunctionApply(timingFunctions[segment], local);
    }
    return CAAnimationValueInterpolate(values[segment], values[segment + 1], local);
}

std::shared_ptr<CAAnimationGroup> CAAnimationGroup::animation() {
    return std::make_shared<CAAnimationGroup>();
}

std::shared_ptr<CAAnimation> CAAnimationGroup::copy() const {
    auto group = std::make_shared<CAAnimationGroup>(*this);
    // Members are copied too, so the copy shares no member with this group.
    for (auto& member : group->animations) {
        member = member->copy();
    }
    return group;
}

void CAAnimationGroup::_applyAt(std::string_view keyPath, double time, double duration,
                                CAAnimationValue& value) const {
    // Members inherit the group's pass as their duration, and their beginTime counts from the
    // group's start.
    const double paced = _progress(time, duration) * duration;
    for (const auto& member : animations) {
        member->applyTo(keyPath, paced, value, duration);
    }
}

std::shared_ptr<CATransition> CATransition::animation() {
    return std::make_shared<CATransition>();
}

std::shared_ptr<CAAnimation> CATransition::copy() const {
    return std::make_shared<CATransition>(*this);
}

void CATransition::_applyAt(std::string_view keyPath, double time, double duration,
                            CAAnimationValue& value) const {
    // Any other key path is left as it is.
    if (keyPath == kCATransition) {
        value = CGFloat(_progress(time, duration));
    }
}
