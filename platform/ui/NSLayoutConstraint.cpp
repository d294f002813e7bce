#include "platform/ui/NSLayoutConstraint.h"

#include "platform/foundation/Log.h"
#include "platform/ui/UIView.h"
#include "platform/ui/VisualFormatParser.h"

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(
    const std::shared_ptr<UIView>& view1, NSLayoutAttribute attribute1, NSLayoutRelation relation,
    const std::shared_ptr<UIView>& view2, NSLayoutAttribute attribute2, CGFloat multiplier,
    CGFloat constant) {
    auto constraint = std::make_shared<NSLayoutConstraint>();
    constraint->firstItem_ = view1;
    constraint->firstAttribute_ = attribute1;
    constraint->relation_ = relation;
    constraint->secondItem_ = view2;
    constraint->secondAttribute_ = view2 ? attribute2 : NSLayoutAttribute::NotAnAttribute;
    constraint->multiplier_ = multiplier;
    constraint->constant_ = constant;
    return constraint;
}

std::vector<std::shared_ptr<NSLayoutConstraint>> NSLayoutConstraint::constraintsWithVisualFormat(
    const std::string& format, NSLayoutFormatOptions /*options*/,
    const std::map<std::string, CGFloat>& metrics,
    const std::map<std::string, std::shared_ptr<UIView>>& views) {
    return VisualFormatParser(format, metrics, views).constraints();
}

void NSLayoutConstraint::activateConstraints(
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& list) {
    for (const auto& constraint : list) {
        constraint->setActive(true);
    }
}

void NSLayoutConstraint::deactivateConstraints(
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& list) {
    for (const auto& constraint : list) {
        constraint->setActive(false);
    }
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
    if (constant == constant_) {
        return;
    }
    constant_ = constant;
    _markForLayout();
}

void NSLayoutConstraint::setPriority(UILayoutPriority priority) {
    if (priority == priority_) {
        return;
    }
    if (isActive() &&
        (priority == UILayoutPriorityRequired || priority_ == UILayoutPriorityRequired)) {
        LOG_ERROR(
            "An installed constraint cannot change between required and optional priority "
            "({} to {}); it keeps {}",
            priority_, priority, priority_);
        return;
    }
    priority_ = priority;
    _markForLayout();
}

void NSLayoutConstraint::setActive(bool active) {
    if (active == isActive()) {
        return;
    }
    if (!active) {
        owningView()->removeConstraint(shared_from_this());
        return;
    }
    const auto first = firstItem();
    const auto second = secondItem();
    if (!first) {
        LOG_ERROR("A constraint without a first view cannot be activated");
        return;
    }
    UIView* ancestor = first.get();
    while (ancestor && second && !second->isDescendantOfView(ancestor)) {
        ancestor = ancestor->superview();
    }
    if (!ancestor) {
        LOG_ERROR("A constraint between views without a common ancestor cannot be activated");
        return;
    }
    ancestor->addConstraint(shared_from_this());
}

void NSLayoutConstraint::_markForLayout() {
    for (UIView* item : {firstItem().get(), secondItem().get(), owningView()}) {
        if (!item) {
            continue;
        }
        item->setNeedsLayout();
        if (UIView* superview = item->superview()) {
            superview->setNeedsLayout();
        }
    }
}
