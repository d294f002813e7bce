/*
 * Puts the sign-in flow's navigation stack inside the panel the nib supplies, on a charcoal
 * background, and turns taps on its view into a kQVBackgroundWasTapped notification. Banner steps
 * answer that notification by ending editing and closing their error banner. All set-up happens in
 * viewDidLoad, which needs the outlets already connected: without a panel, the navigation
 * controller is never embedded.
 */
#include "app/Controllers/Prelogin/QVPreloginBackgroundViewController.h"

#include <map>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UITapGestureRecognizer.h"

QVPreloginBackgroundViewController::QVPreloginBackgroundViewController(
    std::shared_ptr<QVPreloginNavigationController> navigationController)
    : navigationController_(std::move(navigationController)) {}

void QVPreloginBackgroundViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    const auto panel = contentView.lock();
    view()->setBackgroundColor(QVStyleHelper::charcoalBlackColor());
    view()->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        sharedAs<QVPreloginBackgroundViewController>(),
        &QVPreloginBackgroundViewController::_backgroundWasTapped));
    if (!panel) {
        return;
    }
    panel->setBackgroundColor(QVStyleHelper::charcoalBlackColor());
    if (isPad()) {
        panel->layer()->cornerRadius = 5;
        panel->setClipsToBounds(true);
        // On pads wider than 1024 points the top and bottom margins are tripled, so the nib's 60
        // becomes 180.
        if (UIScreen::mainScreen()->bounds().size.width > 1024) {
            for (const auto& spacing : spacingConstraints) {
                spacing->setConstant(spacing->constant() * 3);
            }
        }
    }
    if (!navigationController_) {
        return;
    }
    // Standard containment order: the child is added before its view enters the panel, and is told
    // it has moved only once its view is placed and pinned.
    addChildViewController(navigationController_);
    const auto& stackView = navigationController_->view();
    stackView->translatesAutoresizingMaskIntoConstraints = false;
    panel->addSubview(stackView);
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"view", stackView}};
    // Both formats pin the stack's view flush to all four panel edges, so the panel alone sets its
    // size.
    for (const char* format : {"H:|-(0)-[view]-(0)-|", "V:|-(0)-[view]-(0)-|"}) {
        panel->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
            format, NSLayoutFormatOptionsNone, {}, views));
    }
    navigationController_->didMoveToParentViewController(this);
}

void QVPreloginBackgroundViewController::_backgroundWasTapped() {
    NSNotificationCenter::defaultCenter().postNotificationName(kQVBackgroundWasTapped);
}
