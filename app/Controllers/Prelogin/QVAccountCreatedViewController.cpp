/*
 * Fills the account-created screen with a tick image, a title carrying the new name and a
 * description, and halves the spacing on short screens. Appearing sends a page view and a
 * registration-success action whose parameters reflect the registration-method flag. The base
 * button sends a signed-in viewer to the dashboard through the application delegate, when that
 * delegate acts as a router.
 */
#include "app/Controllers/Prelogin/QVAccountCreatedViewController.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/SupportingFiles/QVRouteProtocol.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/SessionManagers/QVSessionState.h"

void QVAccountCreatedViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    setBaseButtonText(NSLocalizedString("QVPrelogin.AccountCreated.Action"));
    if (const auto image = accountCreatedImageView.lock()) {
        image->setImage(UIImage::imageNamed("ic_green_tick"));
    }
    if (const auto label = nameLabel.lock()) {
        // The title is a format with the name as its one argument.
        std::string title = NSLocalizedString("QVPrelogin.AccountCreated.Title");
        // Only the first %@ is replaced, and a title without one is shown unchanged. Example: "Hi
        // %@!" becomes "Hi " followed by the name and "!".
        if (const auto slot = title.find("%@"); slot != std::string::npos) {
            title.replace(slot, 2, name);
        }
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::SignInHeading, title));
    }
    if (const auto label = emailVerificationDescriptionLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::SignInDescription,
            NSLocalizedString("QVPrelogin.AccountCreated.Description")));
    }
    // On screens under 568 points tall every spacing constraint is halved, so 24 becomes 12. This
    // runs once for each view load, so the halving is not repeated.
    if (UIScreen::mainScreen()->bounds().size.height < 568) {
        for (const auto& constraint : spacingConstraints) {
            constraint->setConstant(constraint->constant() / 2);
        }
    }
}

void QVAccountCreatedViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::PreloginAccountCreated, nullptr);
    QVAnalyticsHelper::sendAction(
        QVAnalyticsAction::PreloginRegistrationSuccess,
        getParamsForUserValidationMethodWithIsFacebook(isFacebookRegistration));
}

void QVAccountCreatedViewController::baseButtonAction() {
    // Only a signed-in viewer goes home, once a tap sequence: a second tap while the flow leaves
    // would load the profile again, so the card takes no more touches.
    const auto router =
        std::dynamic_pointer_cast<QVRouteProtocol>(UIApplication::sharedApplication().delegate());
    // With no router or no signed-in session the tap does nothing, and the screen keeps taking
    // touches.
    if (!router || !QVSessionState::sharedState()->isLoggedIn()) {
        return;
    }
    setTakesTouches(false);
    router->navigateToDashboard();
}
