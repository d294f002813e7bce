/*
 * Builds the pad's ground in code, sized to the main screen: a panel fixed at the card width of
 * 392 points, centred horizontally, with 60-point margins above and below. The panel and both
 * margin constraints are handed to a background-controller owner.
 */
#include "app/Controllers/Prelogin/QVPreloginBackgroundViewControllerNib.h"

#include "app/Controllers/Prelogin/QVPreloginBackgroundViewController.h"
#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"

std::vector<std::shared_ptr<NSObject>> QVPreloginBackgroundViewControllerNib(
    UINibLoading& loading) {
    auto view = QVNibContentView(loading.make<UIView>(UIScreen::mainScreen()->bounds()));
    auto panel = loading.make<UIView>();
    panel->accessibilityIdentifier = "contentView";
    QVNibLayout(*view, {{"panel", panel}},
                {{"width", QVPreloginContainerViewController::kPadStepWidth}},
                {"H:[panel(width)]"});
    QVNibPin(*view, panel, NSLayoutAttribute::CenterX);
    // The first puts the panel's top 60 below the view's top; the second keeps the view's bottom
    // 60 below the panel's. The controller scales both together.
    std::vector<std::shared_ptr<NSLayoutConstraint>> spacing = {
        NSLayoutConstraint::constraintWithItem(panel, NSLayoutAttribute::Top,
                                               NSLayoutRelation::Equal, view,
                                               NSLayoutAttribute::Top, 1, 60),
        NSLayoutConstraint::constraintWithItem(view, NSLayoutAttribute::Bottom,
                                               NSLayoutRelation::Equal, panel,
                                               NSLayoutAttribute::Bottom, 1, 60)};
    view->addConstraints(spacing);
    // Outlets are filled only when the loader's owner is a background controller; any other owner
    // gets the view alone.
    if (const auto owner = loading.owner<QVPreloginBackgroundViewController>()) {
        owner->contentView = panel;
        owner->spacingConstraints = spacing;
    }
    return {view};
}
