/*
 * Builds constraints from two items or from a visual format string and installs them through the
 * views. setActive hands the constraint to addConstraint on the closest common ancestor, or to
 * removeConstraint on its owning view. Changing the constant or priority marks the views involved
 * for layout. description renders one line for the log.
 */
#include "platform/ui/NSLayoutConstraint.h"

#include <cxxabi.h>

#include <fmt/format.h>
#include <cstdlib>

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
    // Without a second view, the second attribute is forced to NotAnAttribute, so a constant-only
    // constraint (width == 44) carries no stray attribute.
    constraint->secondAttribute_ = view2 ? attribute2 : NSLayoutAttribute::NotAnAttribute;
    constraint->multiplier_ = multiplier;
    constraint->constant_ = constant;
    return constraint;
}

std::vector<std::shared_ptr<NSLayoutConstraint>> NSLayoutConstraint::constraintsWithVisualFormat(
    const std::string& format, NSLayoutFormatOptions /*options*/,
    const std::map<std::string, CGFloat>& metrics,
    const std::map<std::string, std::shared_ptr<UIView>>& views) {
    // The options are ignored; reading the format, and logging a bad one, is left to
    // VisualFormatParser.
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
    // An exactly equal constant returns early and marks nothing for layout.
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
    // Moving between required and optional is refused only while installed. Changes among optional
    // priorities, such as 750 to 250, go through.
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
    // Here isActive is true, so owningView() is non-null.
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
    // Walks up from the first view until it contains the second. With no second view, the first
    // view itself is used. For sibling labels a and b under c, the walk passes a and stops at c.
    UIView* ancestor = first.get();
    while (ancestor && second && !second->isDescendantOfView(ancestor)) {
        ancestor = ancestor->superview();
    }
    // A walk that runs past the root leaves nullptr, meaning the two views are in separate trees.
    if (!ancestor) {
        LOG_ERROR("A constraint between views without a common ancestor cannot be activated");
        return;
    }
    ancestor->addConstraint(shared_from_this());
}

namespace {

const char* nameOf(NSLayoutAttribute attribute) {
    using enum NSLayoutAttribute;
    switch (attribute) {
        case Left:
            return "left";
        case Right:
            return "right";
        case Top:
            return "top";
        case Bottom:
            return "bottom";
        case Leading:
            return "leading";
        case Trailing:
            return "trailing";
        case Width:
            return "width";
        case Height:
            return "height";
        case CenterX:
            return "centerX";
        case CenterY:
            return "centerY";
        case NotAnAttribute:
            break;
    }
    return "-";
}

std::string nameOf(const UIView& view) {
    int status = 0;
    // Demangles the dynamic type name and falls back to the raw name when that fails; free
    // releases the buffer the demangler allocated.
    char* demangled = abi::__cxa_demangle(typeid(view).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(view).name();
    std::free(demangled);
    if (!view.accessibilityIdentifier.empty()) {
        name += " '" + view.accessibilityIdentifier + "'";
    }
    return name;
}

}  // namespace

std::string NSLayoutConstraint::description() const {
    const auto first = firstItem();
    const auto second = secondItem();
    // For example, "UILabel 'title'.top == ", or "(gone)" in place of the view once the first view
    // no longer exists.
    std::string text =
        fmt::format("{}.{} {} ", first ? nameOf(*first) : "(gone)", nameOf(firstAttribute_),
                    relation_ == NSLayoutRelation::Equal             ? "=="
                    : relation_ == NSLayoutRelation::LessThanOrEqual ? "<="
                                                                     : ">=");
    if (second) {
        text += fmt::format("{}.{}", nameOf(*second), nameOf(secondAttribute_));
        // A multiplier of 1 and a constant of 0 are left out. A constant of -8 prints as " - 8",
        // not "+ -8".
        if (multiplier_ != 1) {
            text += fmt::format(" * {}", multiplier_);
        }
        if (constant_ != 0) {
            text += fmt::format(" {} {}", constant_ < 0 ? '-' : '+', std::abs(constant_));
        }
    } else {
        // A constant-only constraint ends with the constant itself, as in "UIView.width == 44".
        text += fmt::format("{}", constant_);
    }
    if (priority_ != UILayoutPriorityRequired) {
        text += fmt::format(" @{}", priority_);
    }
    if (!identifier.empty()) {
        text += " (" + identifier + ")";
    }
    return text;
}

void NSLayoutConstraint::_markForLayout() {
    // Marks the first item, the second item, the owning view and each one's superview. Views that
    // are gone, or a missing owner on an inactive constraint, are skipped. A view may be marked
    // more than once.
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
