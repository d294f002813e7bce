#include "app/Views/QVNibLayout.h"

std::shared_ptr<UIView> QVNibContentView(const std::shared_ptr<UIView>& view) {
    view->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    return view;
}

void QVNibLayout(UIView& container, const std::map<std::string, std::shared_ptr<UIView>>& views,
                 const std::map<std::string, CGFloat>& metrics,
                 std::initializer_list<const char*> formats) {
    for (const auto& [name, view] : views) {
        view->translatesAutoresizingMaskIntoConstraints = false;
        if (view->superview() != &container) {
            container.addSubview(view);
        }
    }
    for (const char* format : formats) {
        container.addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
            format, NSLayoutFormatOptionsNone, metrics, views));
    }
}

std::shared_ptr<NSLayoutConstraint> QVNibConstraint(
    UIView& container, const char* format,
    const std::map<std::string, std::shared_ptr<UIView>>& views) {
    const auto constraints = NSLayoutConstraint::constraintsWithVisualFormat(
        format, NSLayoutFormatOptionsNone, {}, views);
    if (constraints.empty()) {
        return nullptr;
    }
    // A size belongs to its view, as the nib editor installs it.
    const auto& constraint = constraints.front();
    const auto owner = constraint->secondItem() ? nullptr : constraint->firstItem();
    (owner ? *owner : container).addConstraints(constraints);
    return constraint;
}

void QVNibCentre(UIView& container, const std::shared_ptr<UIView>& view,
                 NSLayoutAttribute attribute, CGFloat offset) {
    const auto self = container.sharedAs<UIView>();
    container.addConstraint(NSLayoutConstraint::constraintWithItem(
        view, attribute, NSLayoutRelation::Equal, self, attribute, 1, offset));
}

std::shared_ptr<NSLayoutConstraint> QVNibConstraint(UIView& container,
                                                    const std::shared_ptr<UIView>& view,
                                                    NSLayoutAttribute attribute,
                                                    const std::shared_ptr<UIView>& other,
                                                    NSLayoutAttribute otherAttribute,
                                                    CGFloat constant, UILayoutPriority priority) {
    auto constraint = NSLayoutConstraint::constraintWithItem(
        view, attribute, NSLayoutRelation::Equal, other, otherAttribute, 1, constant);
    constraint->setPriority(priority);
    container.addConstraint(constraint);
    return constraint;
}

std::shared_ptr<UILabel> QVNibWrappingLabel(UINibLoading& loading, const char* identifier) {
    auto label = loading.make<UILabel>();
    label->accessibilityIdentifier = identifier;
    label->numberOfLines = 0;
    return label;
}
