/*
 * Implements the layout helpers that the app's nib builders share. QVNibLayout adds named views to
 * a container and installs the constraints parsed from each visual-format string. QVNibRelation
 * builds one constraint without installing it. QVNibSize, QVNibPin and the attribute-based
 * QVNibConstraint build on it, and the last two install the result at a priority. The format-based
 * QVNibConstraint chooses where to install by whether the first parsed constraint relates two
 * items. The remaining helpers make a view named by its accessibility identifier and set one
 * property on it.
 */
#include "app/Views/QVNibLayout.h"

#include "platform/ui/UIImage.h"

std::shared_ptr<UIView> QVNibContentView(const std::shared_ptr<UIView>& view) {
    view->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    return view;
}

void QVNibLayout(UIView& container, const QVNibViews& views,
                 const std::map<std::string, CGFloat>& metrics,
                 std::initializer_list<const char*> formats) {
    for (const auto& [name, view] : views) {
        // Turned off so the view's autoresizing mask doesn't produce constraints that conflict
        // with the format ones.
        view->translatesAutoresizingMaskIntoConstraints = false;
        // Checking the superview lets a view appear in a second QVNibLayout call without being
        // added again, which would move it to the front and change the stacking.
        if (view->superview() != &container) {
            container.addSubview(view);
        }
    }
    // The map keeps the first view when names repeat, because a range insert skips keys already
    // present.
    const std::map<std::string, std::shared_ptr<UIView>> named(views.begin(), views.end());
    // Each string is parsed separately, with the same metrics and names, and its constraints go on
    // the container.
    for (const char* format : formats) {
        container.addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
            format, NSLayoutFormatOptionsNone, metrics, named));
    }
}

std::shared_ptr<NSLayoutConstraint> QVNibConstraint(UIView& container, const char* format,
                                                    const QVNibViews& views) {
    const auto constraints = NSLayoutConstraint::constraintsWithVisualFormat(
        format, NSLayoutFormatOptionsNone, {}, {views.begin(), views.end()});
    // A format that yields nothing gives nullptr, so a caller storing it in an outlet must allow
    // for that.
    if (constraints.empty()) {
        return nullptr;
    }
    // A size belongs to its view, as the nib editor installs it.
    const auto& constraint = constraints.front();
    // Only the first constraint decides, and all of them go to the same place. For "H:[icon(44)]",
    // icon.width = 44 has no second item and is installed on icon. A spacing to the superview has
    // the container as its second item and stays on the container.
    const auto owner = constraint->secondItem() ? nullptr : constraint->firstItem();
    (owner ? *owner : container).addConstraints(constraints);
    // Only the first constraint is returned, even when the format yields several.
    return constraint;
}

std::shared_ptr<NSLayoutConstraint> QVNibPin(UIView& container, const std::shared_ptr<UIView>& view,
                                             NSLayoutAttribute attribute, CGFloat offset) {
    // Both sides use the same attribute with multiplier 1. A CenterY pin with offset 40 puts the
    // view's centre 40 points below the container's.
    return QVNibConstraint(container, view, attribute, container.sharedAs<UIView>(), attribute,
                           offset);
}

std::shared_ptr<NSLayoutConstraint> QVNibRelation(const std::shared_ptr<UIView>& view,
                                                  NSLayoutAttribute attribute,
                                                  const std::shared_ptr<UIView>& other,
                                                  NSLayoutAttribute otherAttribute,
                                                  CGFloat constant, NSLayoutRelation relation,
                                                  CGFloat multiplier) {
    // constraintWithItem takes the multiplier before the constant, the reverse of this function's
    // parameters.
    return NSLayoutConstraint::constraintWithItem(view, attribute, relation, other, otherAttribute,
                                                  multiplier, constant);
}

std::shared_ptr<NSLayoutConstraint> QVNibSize(const std::shared_ptr<UIView>& view,
                                              NSLayoutAttribute attribute, CGFloat constant) {
    // With no other item and NotAnAttribute, the constraint fixes the attribute to the constant.
    return QVNibRelation(view, attribute, nullptr, NSLayoutAttribute::NotAnAttribute, constant);
}

std::shared_ptr<NSLayoutConstraint> QVNibConstraint(UIView& container,
                                                    const std::shared_ptr<UIView>& view,
                                                    NSLayoutAttribute attribute,
                                                    const std::shared_ptr<UIView>& other,
                                                    NSLayoutAttribute otherAttribute,
                                                    CGFloat constant, UILayoutPriority priority) {
    auto constraint = QVNibRelation(view, attribute, other, otherAttribute, constant);
    // The priority is set before installing, because UIKit doesn't allow an installed constraint
    // to move between required and non-required.
    constraint->setPriority(priority);
    container.addConstraint(constraint);
    return constraint;
}

std::shared_ptr<UILabel> QVNibWrappingLabel(UINibLoading& loading, const char* identifier) {
    auto label = QVNibNamed<UILabel>(loading, identifier);
    // Zero lines means no limit on the number of lines.
    label->numberOfLines = 0;
    return label;
}

std::shared_ptr<UIButton> QVNibImageButton(UINibLoading& loading, const char* identifier,
                                           const char* image) {
    auto button = QVNibNamed<UIButton>(loading, identifier);
    // Only the normal state is set, and other control states fall back to the normal image.
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return button;
}
