/*
 * Builds the action sheet's views in code for phones and pads and hands their constraints to the
 * owning QVActionSheetViewController, which animates them. Both layouts start from makeSheetViews:
 * a clear full-screen root, a container filling it with a full-size dismiss button, and a rounded
 * body that clips its content. The phone layout keeps the body as contentView and gives the entry
 * and top-position constraints. The pad layout nests an inner view in the body, now a card, and
 * gives that inner view with the entry and bounce constraints. Outlets and targets are set only
 * when the loading's owner is a QVActionSheetViewController.
 */
#include "app/Controllers/Base/QVActionSheetViewControllerNib.h"

#include <algorithm>

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"

namespace {

// The three views both layouts build on; the layouts add the body to the root themselves.
struct SheetViews {
    std::shared_ptr<UIView> root;
    std::shared_ptr<UIView> container;
    std::shared_ptr<UIView> body;
};

// The full-screen root, the dimmed container with its dismiss control, and the sheet's body.
SheetViews makeSheetViews(UINibLoading& loading) {
    SheetViews views;
    views.root = QVNibContentView(loading.make<UIView>(UIScreen::mainScreen()->bounds()));
    views.root->setBackgroundColor(UIColor::clearColor());
    views.container = loading.make<UIView>();
    views.container->accessibilityIdentifier = "containerView";
    auto dismiss = loading.make<UIButton>();
    dismiss->accessibilityIdentifier = "dismissButton";
    // The button covers the whole container, so a tap anywhere outside the body, which the layouts
    // add above it later, reaches dismissAction.
    QVNibLayout(*views.container, {{"dismiss", dismiss}}, {}, {"H:|[dismiss]|", "V:|[dismiss]|"});
    QVNibLayout(*views.root, {{"container", views.container}}, {},
                {"H:|[container]|", "V:|[container]|"});
    views.body = loading.make<UIView>();
    views.body->accessibilityIdentifier = "contentView";
    // Clipping with the 12-point radius rounds the embedded content's corners too.
    views.body->setClipsToBounds(true);
    views.body->layer()->cornerRadius = 12;
    // Without such an owner the views are built but neither stored nor wired.
    if (const auto owner = loading.owner<QVActionSheetViewController>()) {
        owner->containerView = views.container;
        owner->contentView = views.body;
        dismiss->addTarget(owner, &QVActionSheetViewController::dismissAction,
                           UIControlEventTouchUpInside);
    }
    return views;
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVActionSheetViewControllerNib(UINibLoading& loading) {
    const SheetViews views = makeSheetViews(loading);
    // The root was made with the screen's bounds, so this is the screen height.
    const CGFloat height = views.root->bounds().size.height;
    QVNibLayout(*views.root, {{"body", views.body}}, {}, {"H:|[body]|"});
    // The body's bottom is pinned to the root's bottom; the controller moves this constraint to
    // slide the body in and out.
    const auto entry = QVNibConstraint(*views.root, "V:[body]-(0)-|", {{"body", views.body}});
    // The body's height is the screen's less the top position.
    const auto topPosition = NSLayoutConstraint::constraintWithItem(
        views.root, NSLayoutAttribute::Height, NSLayoutRelation::Equal, views.body,
        NSLayoutAttribute::Height, 1, height * 0.25);
    // The constant starts at a quarter of the height: on an 800-point screen it is 200 and the
    // body is 600 high, until the controller resets it on load.
    views.root->addConstraint(topPosition);
    if (const auto owner = loading.owner<QVActionSheetViewController>()) {
        owner->viewEntryAnimationConstraint = entry;
        owner->topPositionConstraint = topPosition;
    }
    return {views.root};
}

std::vector<std::shared_ptr<NSObject>> QVActionSheetViewControllerPadNib(UINibLoading& loading) {
    const SheetViews views = makeSheetViews(loading);
    const auto& card = views.body;
    // On pads the shared body becomes a card, and a new inner view takes the contentView
    // identifier.
    card->accessibilityIdentifier = "sheetCard";
    auto inner = loading.make<UIView>();
    inner->accessibilityIdentifier = "contentView";
    inner->setBackgroundColor(UIColor::blackColor());
    // The inner view's top and sides are pinned here; its bottom pin is made separately so it can
    // become the bounce constraint.
    QVNibLayout(*card, {{"inner", inner}}, {}, {"H:|[inner]|", "V:|[inner]"});
    const auto bounce = QVNibConstraint(*card, "V:[inner]-(0)-|", {{"inner", inner}});
    // 540 points wide and centred horizontally.
    QVNibLayout(*views.root, {{"card", card}}, {}, {"H:[card(540)]"});
    QVNibPin(*views.root, card, NSLayoutAttribute::CenterX);
    // 0.6 of the screen's height, but never so short that a pad in landscape (768 points
    // high) cuts the settings' rows off.
    const CGFloat height = std::max(views.root->bounds().size.height * 0.6, CGFloat(600));
    // A 1024-point height gives 614.4; a 768-point one gives 460.8, which is raised to 600.
    QVNibLayout(*views.root, {{"card", card}}, {{"height", height}}, {"V:[card(height)]"});
    // The card's centre sits `entry` above the screen's (so minus the screen height is below).
    const auto entry = NSLayoutConstraint::constraintWithItem(
        views.root, NSLayoutAttribute::CenterY, NSLayoutRelation::Equal, card,
        NSLayoutAttribute::CenterY, 1, 0);
    // Constant 0 centres the card vertically; the controller moves it to minus the screen height
    // and back.
    views.root->addConstraint(entry);
    if (const auto owner = loading.owner<QVActionSheetViewController>()) {
        owner->contentView = inner;
        owner->viewEntryAnimationConstraint = entry;
        owner->bounceAnimationConstraint = bounce;
    }
    return {views.root};
}
