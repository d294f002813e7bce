/*
 * Builds the sign-in flow's stack of cards. Each `navigateTo…` method creates its step and hands
 * it to `pushToContainerViewController`, which wraps the step in a
 * `QVPreloginContainerViewController` card. The card is then pushed, made the only card in the
 * stack, or placed after a fresh onboarding card. The flow's presenter is held weakly and used in
 * preference to the platform's own presenter.
 */
#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"

#include "app/Controllers/Prelogin/QVAccountCreatedViewController.h"
#include "app/Controllers/Prelogin/QVExistingAccountViewController.h"
#include "app/Controllers/Prelogin/QVForgotPasswordViewController.h"
#include "app/Controllers/Prelogin/QVLoginCompleteAccountViewController.h"
#include "app/Controllers/Prelogin/QVLoginLinkAccountsViewController.h"
#include "app/Controllers/Prelogin/QVLoginMethodViewController.h"
#include "app/Controllers/Prelogin/QVLoginViewController.h"
#include "app/Controllers/Prelogin/QVPasswordResetViewController.h"
#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Controllers/Prelogin/QVPreloginLandingViewController.h"
#include "app/Controllers/Prelogin/QVPreloginOnboardingViewController.h"
#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Models/Prelogin/QVUserProfile.h"

QVPreloginNavigationController::QVPreloginNavigationController(
    const std::shared_ptr<UIViewController>& rootViewController,
    const std::shared_ptr<UIViewController>& presentingViewController)
    : UINavigationController(rootViewController),
      preloginPresentingViewController_(presentingViewController) {}

std::shared_ptr<UIViewController> QVPreloginNavigationController::presentingViewController() const {
    // The stored presenter is held weakly; once it is gone the platform's value is used.
    if (const auto presenter = preloginPresentingViewController_.lock()) {
        return presenter;
    }
    return UINavigationController::presentingViewController();
}

UIInterfaceOrientationMask QVPreloginNavigationController::supportedInterfaceOrientations() const {
    // Phones allow both portrait orientations; other devices allow either landscape orientation.
    if (isPhone()) {
        return UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskPortraitUpsideDown;
    }
    return UIInterfaceOrientationMaskLandscape;
}

void QVPreloginNavigationController::navigateToLandingFlow() {
    pushToContainerViewController(std::make_shared<QVPreloginLandingViewController>());
}

void QVPreloginNavigationController::navigateToEmailRegistrationFlow() {
    pushToContainerViewController(std::make_shared<QVRegistrationViewController>());
}

void QVPreloginNavigationController::navigateToLoginFlowReplacingStack(bool replacingStack) {
    // One flag drives both choices: false pushes the log-in landing, and true replaces the stack
    // with [fresh onboarding card, log-in landing card].
    pushToContainerViewController(std::make_shared<QVLoginMethodViewController>(), replacingStack,
                                  replacingStack);
}

void QVPreloginNavigationController::navigateToEmailLoginWithAnimation(bool animated) {
    // The step is built with the flag inverted, so `animated == false` gives `true`.
    pushToContainerViewController(std::make_shared<QVLoginViewController>(!animated));
}

void QVPreloginNavigationController::navigateToForgotPasswordFlow() {
    pushToContainerViewController(std::make_shared<QVForgotPasswordViewController>());
}

void QVPreloginNavigationController::navigateToPasswordResetFlowWithEmail(
    const std::string& email) {
    pushToContainerViewController(std::make_shared<QVPasswordResetViewController>(email));
}

void QVPreloginNavigationController::navigateToAccountCreatedScreenWithName(const std::string& name,
                                                                            bool isViaFacebook,
                                                                            bool isVerified) {
    pushToContainerViewController(
        std::make_shared<QVAccountCreatedViewController>(name, isViaFacebook, isVerified));
}

void QVPreloginNavigationController::navigateToLinkAccountsFlowWithExistingLoginID(
    const std::string& existingLoginID, const std::string& registrationToken) {
    pushToContainerViewController(
        std::make_shared<QVLoginLinkAccountsViewController>(existingLoginID, registrationToken));
}

void QVPreloginNavigationController::navigateToExistingAccountFromEmailReg() {
    pushToContainerViewController(std::make_shared<QVExistingAccountViewController>());
}

void QVPreloginNavigationController::navigateToCompleteAccountFlowWithRegistrationToken(
    const std::string& registrationToken,
    const std::shared_ptr<QVUserProfile>& incompleteUserProfile) {
    // An answer without its profile completes an empty one rather than handing on a null.
    pushToContainerViewController(std::make_shared<QVLoginCompleteAccountViewController>(
        registrationToken,
        incompleteUserProfile ? incompleteUserProfile : std::make_shared<QVUserProfile>()));
}

void QVPreloginNavigationController::pushToContainerViewController(
    const std::shared_ptr<QVBasePreloginViewController>& step) {
    // The plain form pushes the card onto the current stack.
    pushToContainerViewController(step, false, false);
}

void QVPreloginNavigationController::pushToContainerViewController(
    const std::shared_ptr<QVBasePreloginViewController>& step, bool replacingStack,
    bool prependingOnboarding) {
    // Every step, whichever branch follows, is shown inside a new card of its own.
    auto card = std::make_shared<QVPreloginContainerViewController>(step);
    // Three cases: not replacing pushes the card; replacing with onboarding gives two cards;
    // replacing alone leaves just this card. All three are unanimated.
    if (!replacingStack) {
        pushViewController(card, false);
    } else if (prependingOnboarding) {
        setViewControllers({std::make_shared<QVPreloginContainerViewController>(
                                std::make_shared<QVPreloginOnboardingViewController>()),
                            card},
                           false);
    } else {
        setViewControllers({card}, false);
    }
}
