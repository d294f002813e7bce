#include "platform/ui/CAAnimation.h"

#include <cmath>
#include <limits>

double CAAnimation::activeDuration() const {
    if (std::isinf(repeatCount)) {
        return std::numeric_limits<double>::infinity();
    }
    const double once = (duration > 0 ? duration : 0.25) * (autoreverses ? 2 : 1);
    return once * (repeatCount > 0 ? repeatCount : 1);
}

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(std::string keyPath) {
    auto animation = std::make_shared<CABasicAnimation>();
    animation->keyPath = std::move(keyPath);
    return animation;
}

std::shared_ptr<CAAnimation> CABasicAnimation::copy() const {
    return std::make_shared<CABasicAnimation>(*this);
}

std::shared_ptr<CAAnimationGroup> CAAnimationGroup::animation() {
    return std::make_shared<CAAnimationGroup>();
}

std::shared_ptr<CAAnimation> CAAnimationGroup::copy() const {
    auto group = std::make_shared<CAAnimationGroup>(*this);
    for (auto& member : group->animations) {
        member = member->copy();
    }
    return group;
}

std::shared_ptr<CATransition> CATransition::animation() {
    return std::make_shared<CATransition>();
}

std::shared_ptr<CAAnimation> CATransition::copy() const {
    return std::make_shared<CATransition>(*this);
}
