/*
 * Builds the log-in choice screen: social network or e-mail. viewDidLoad sets the forgot-password
 * footer and observes the social-action failure notice, which opens the general error banner. The
 * social button closes that banner before starting the social log-in, and the e-mail choice pushes
 * the e-mail log-in step without animation.
 */
#include "app/Controllers/Prelogin/QVLoginMethodViewController.h"

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIScrollView.h"

void QVLoginMethodViewController::viewDidLoad() {
    QVPreloginMethodChoiceViewController::viewDidLoad();
    setFooterType(QVPreloginFooterType::ForgotPassword);
    // The observation is kept in a member for the controller's lifetime, and its handler reaches
    // the controller only through weakly.
    failureObservation_ = NSNotificationCenter::defaultCenter().observe(
        kQVFacebookActionDidFail, nullptr,
        weakly(
            sharedAs<QVLoginMethodViewController>(),
            [](QVLoginMethodViewController& step, const NSNotification&) { step._showError(); }));
}

QVPreloginMethodChoiceViewController::Texts QVLoginMethodViewController::texts() const {
    return {"QVPrelogin.Login.Landing.Title", "QVPrelogin.Login.Landing.Description",
            "QVPrelogin.Login.Title.Facebook", "QVPrelogin.Login.Title.Email"};
}

void QVLoginMethodViewController::facebookButtonAction() {
    _hideError();
    navigateToFacebookLogin();
}

void QVLoginMethodViewController::navigateToEmailStep() {
    if (const auto navigation = preloginNavigationController()) {
        navigation->navigateToEmailLoginWithAnimation(false);
    }
}

void QVLoginMethodViewController::_showError() {
    // The banner reports its height, and the e-mail row's top space is set to that height plus
    // blockHeight() so the row moves below it.
    errorBanner.show(*view(), NSLocalizedString("QVPrelogin.Error.General"),
                     containingScrollView.lock(), nullptr,
                     [this](CGFloat height) { _setEmailTopSpace(height + blockHeight()); });
}
