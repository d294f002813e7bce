#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/SupportingFiles/QVRouteProtocol.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIApplication.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

std::string QVBasePreloginViewController::accountErrorString(const NSError& error,
                                                             const char* key) {
    const auto& info = error.userInfo;
    if (!info.is_object() || !info.contains(key) || !info[key].is_string()) {
        return "";
    }
    return info[key].get<std::string>();
}

QVBasePreloginViewController::~QVBasePreloginViewController() = default;

void QVBasePreloginViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
    }
    footerType_ = QVPreloginFooterTypeNone;
    baseButtonText_.reset();
}

std::shared_ptr<QVPreloginNavigationController>
QVBasePreloginViewController::preloginNavigationController() const {
    return std::dynamic_pointer_cast<QVPreloginNavigationController>(navigationController());
}

void QVBasePreloginViewController::enableButton(bool enabled) {
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPreloginButtonShouldEnable, nullptr, {{kQVPreloginButtonEnabledKey, enabled}});
}

nlohmann::json QVBasePreloginViewController::getParamsForUserValidationMethodWithIsFacebook(
    bool isFacebook) {
    return {{"user-validation-method", isFacebook ? "facebook" : "email"}};
}

void QVBasePreloginViewController::_createLoadingViewIfNeeded() {
    if (loadingAnimationView) {
        return;
    }
    loadingAnimationView = QVBaseView::make<QVLoadingAnimationView>(CGRectMake(0, 0, 80, 80));
    // Centred in the card's white panel when the step sits in a card, else in its own view.
    std::shared_ptr<UIView> centring = view();
    if (const auto card =
            std::dynamic_pointer_cast<QVPreloginContainerViewController>(parentViewController())) {
        if (const auto panel = card->overlayView()) {
            centring = panel;
        }
    }
    auto& overlay = *loadingAnimationView;
    overlay.translatesAutoresizingMaskIntoConstraints = false;
    overlay.accessibilityIdentifier = "loadingAnimationView";
    centring->addSubview(loadingAnimationView);
    for (const auto attribute : {NSLayoutAttribute::CenterX, NSLayoutAttribute::CenterY}) {
        centring->addConstraint(NSLayoutConstraint::constraintWithItem(
            loadingAnimationView, attribute, NSLayoutRelation::Equal, centring, attribute, 1, 0));
    }
    for (const auto attribute : {NSLayoutAttribute::Width, NSLayoutAttribute::Height}) {
        centring->addConstraint(NSLayoutConstraint::constraintWithItem(
            loadingAnimationView, attribute, NSLayoutRelation::Equal, nullptr,
            NSLayoutAttribute::NotAnAttribute, 1, 80));
    }
}

void QVBasePreloginViewController::didBeginLoading() {
    _createLoadingViewIfNeeded();
    loadingAnimationView->startAnimationWithColor(QVStyleHelper::registrationBlueColor());
    view()->endEditing(true);
    view()->userInteractionEnabled = false;
}

void QVBasePreloginViewController::didFinishLoading() {
    if (loadingAnimationView) {
        loadingAnimationView->stopAnimation();
    }
    view()->userInteractionEnabled = true;
}

void QVBasePreloginViewController::navigateToFacebookRegistration() {
    navigateToFacebookLoginFromRegistration(true);
}

void QVBasePreloginViewController::navigateToFacebookLogin() {
    navigateToFacebookLoginFromRegistration(false);
}

void QVBasePreloginViewController::navigateToFacebookLoginFromRegistration(bool fromRegistration) {
    didBeginLoading();
    const unsigned attempt = ++socialSignInAttempt_;
    const auto self = sharedAs<QVBasePreloginViewController>();
    QVAccountDataManager::loginWithFacebook()
        .then(weakly(self,
                     [](QVBasePreloginViewController&, const nlohmann::json&) {
                         QVAnalyticsHelper::sendAction(
                             QVAnalyticsActionPreloginLoginSuccess,
                             getParamsForUserValidationMethodWithIsFacebook(true));
                         if (const auto router = std::dynamic_pointer_cast<QVRouteProtocol>(
                                 UIApplication::sharedApplication().delegate())) {
                             router->navigateToDashboard();
                         }
                     }))
        .catchError(
            weakly(self,
                   [fromRegistration](QVBasePreloginViewController& step, const NSError& error) {
                       step._routeSocialSignInFailure(error, fromRegistration);
                   }))
        .finally(weakly(self, [attempt](QVBasePreloginViewController& step) {
            if (attempt == step.socialSignInAttempt_) {
                step.didFinishLoading();
            }
        }));
}

void QVBasePreloginViewController::_routeSocialSignInFailure(const NSError& error,
                                                             bool fromRegistration) {
    const auto navigation = preloginNavigationController();
    const bool accountError = error.domain == QVAccountErrorDomain;
    switch (accountError ? error.code : 0) {
        case QVAccountErrorCodeAccountMustBeLinked:
            if (navigation) {
                navigation->navigateToLinkAccountsFlowWithExistingLoginID(
                    accountErrorString(error, QVAccountErrorUserInfo::email),
                    accountErrorString(error, QVAccountErrorUserInfo::regToken));
            }
            return;
        case QVAccountErrorCodeIncompleteAccount:
            if (navigation) {
                navigation->navigateToCompleteAccountFlowWithRegistrationToken(
                    accountErrorString(error, QVAccountErrorUserInfo::regToken),
                    QVAccountDataManager::userProfileFromError(error));
            }
            return;
        case QVAccountErrorCodeFacebookSessionInvalid:
            navigateToFacebookLoginFromRegistration(fromRegistration);
            return;
        case QVAccountErrorCodeFacebookLoginCancelled:
            return;
        default:
            QVAnalyticsHelper::sendAction(fromRegistration
                                              ? QVAnalyticsActionPreloginRegistrationFailure
                                              : QVAnalyticsActionPreloginLoginFailure,
                                          getParamsForUserValidationMethodWithIsFacebook(true));
    }
}
