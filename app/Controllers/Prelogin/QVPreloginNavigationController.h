#pragma once

#include <memory>
#include <string>

#include "platform/ui/UINavigationController.h"

class QVBasePreloginViewController;
class QVUserProfile;

// The sign-in flow's stack of cards, one method per step: each wraps its step in a card and
// pushes it, or makes it part of a new stack. It keeps the screen that presented the flow (the
// launch screen), which the steps reach to finish a sign-in. Every change of stack is
// unanimated: what the viewer sees is the cards' cross-fade.
class QVPreloginNavigationController : public UINavigationController {
  public:
    QVPreloginNavigationController(
        const std::shared_ptr<UIViewController>& rootViewController,
        const std::shared_ptr<UIViewController>& presentingViewController);

    std::shared_ptr<UIViewController> preloginPresentingViewController() const {
        return preloginPresentingViewController_.lock();
    }
    // The screen that presented the flow when it is known, else the platform's presenter.
    std::shared_ptr<UIViewController> presentingViewController() const override;
    // Portrait on phones, landscape elsewhere.
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;
    // The cards handle their insets themselves.
    bool automaticallyAdjustsScrollViewInsets() const override { return false; }

    void navigateToLandingFlow();
    void navigateToEmailRegistrationFlow();
    // YES: the stack becomes [a fresh onboarding card, the log-in landing card].
    void navigateToLoginFlowReplacingStack(bool replacingStack);
    // The step animates itself in when `animated` is NO.
    void navigateToEmailLoginWithAnimation(bool animated);
    void navigateToForgotPasswordFlow();
    void navigateToPasswordResetFlowWithEmail(const std::string& email);
    void navigateToAccountCreatedScreenWithName(const std::string& name, bool isViaFacebook,
                                                bool isVerified);
    void navigateToLinkAccountsFlowWithExistingLoginID(const std::string& existingLoginID,
                                                       const std::string& registrationToken);
    void navigateToExistingAccountFromEmailReg();
    void navigateToCompleteAccountFlowWithRegistrationToken(
        const std::string& registrationToken,
        const std::shared_ptr<QVUserProfile>& incompleteUserProfile);

    void pushToContainerViewController(const std::shared_ptr<QVBasePreloginViewController>& step);
    void pushToContainerViewController(const std::shared_ptr<QVBasePreloginViewController>& step,
                                       bool replacingStack, bool prependingOnboarding);

  private:
    std::weak_ptr<UIViewController> preloginPresentingViewController_;
};
