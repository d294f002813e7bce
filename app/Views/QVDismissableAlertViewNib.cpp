/*
 * Builds the alert banner's nib in code. The content view is a clear 320×44 view that clips its
 * subviews, and a full-width container fills it. Inside the container is a title label inset 12
 * points on each side and 20 points high. The container's top and bottom are tied to the
 * content's, the title's top is tied to the container, and the container's bottom is tied to the
 * title. When a QVDismissableAlertView owner is loading, the container, the label and these four
 * constraints go into its weak fields. The content view is returned as the only top-level object.
 */
#include "app/Views/QVDismissableAlertViewNib.h"

#include "app/Views/QVDismissableAlertView.h"
#include "app/Views/QVNibLayout.h"

std::vector<std::shared_ptr<NSObject>> QVDismissableAlertViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 44)));
    content->setBackgroundColor(UIColor::clearColor());
    // The container clips as well, so the title is cut off wherever the container's edges fall.
    content->setClipsToBounds(true);
    auto container = loading.make<UIView>();
    container->accessibilityIdentifier = "noInternetAlertView";
    container->setClipsToBounds(true);
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "alertTitle";
    QVNibLayout(*content, {{"container", container}}, {}, {"H:|[container]|"});
    const auto viewTop = NSLayoutConstraint::constraintWithItem(container, NSLayoutAttribute::Top,
                                                                NSLayoutRelation::Equal, content,
                                                                NSLayoutAttribute::Top, 1, 0);
    const auto viewBottom = NSLayoutConstraint::constraintWithItem(
        content, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal, container,
        NSLayoutAttribute::Bottom, 1, 0);
    content->addConstraints({viewTop, viewBottom});

    QVNibLayout(*container, {{"title", title}}, {}, {"H:|-(12)-[title]-(12)-|", "V:[title(20)]"});
    // The title's height wins; its top places it, the bottom spacing only pulls.
    const auto labelTop = NSLayoutConstraint::constraintWithItem(title, NSLayoutAttribute::Top,
                                                                 NSLayoutRelation::Equal, container,
                                                                 NSLayoutAttribute::Top, 1, 12);
    labelTop->setPriority(999);
    // With both spacings met, the container is 12 + 20 + 12 = 44 points high, the content's
    // starting height. At default-high priority this bottom spacing gives way before the title's
    // 999-priority top when the two disagree.
    const auto containerBottom = NSLayoutConstraint::constraintWithItem(
        container, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal, title,
        NSLayoutAttribute::Bottom, 1, 12);
    containerBottom->setPriority(UILayoutPriorityDefaultHigh);
    container->addConstraints({labelTop, containerBottom});

    // The owner's fields are weak pointers, so they reach these objects only while something else
    // keeps them alive. When the loader has no owner of this type, the views are still built but
    // nothing is wired.
    if (const auto owner = loading.owner<QVDismissableAlertView>()) {
        owner->containerView = container;
        owner->alertTitle = title;
        owner->viewTopConstraint = viewTop;
        owner->viewBottomConstraint = viewBottom;
        owner->labelTopConstraint = labelTop;
        owner->containerBottomConstraint = containerBottom;
    }
    return {content};
}
