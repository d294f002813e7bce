/*
 * Implements the behaviour every sign-in step shares. On load it hides the navigation bar and
 * resets the card settings. It finds the enclosing card, both to address button-enable
 * notifications and to block touches. It shows a lazily built loading overlay and runs the social
 * sign-in. The sign-in path starts loading, calls the account data manager, sends success to the
 * dashboard through the app delegate and hands failures to _routeSocialSignInFailure, which may
 * open another flow or retry. A per-step attempt counter lets only the newest attempt's finally
 * block end the loading state.
 */
#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/SupportingFiles/QVRouteProtocol.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

// Gives "" when the user info is not an object, lacks the key, or holds a non-string there. For
// example {"email": 5} yields "", so callers always receive a string.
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
    // Resets to no footer and no action button. A step that set either before calling this would
    // lose it.
    footerType_ = QVPreloginFooterType::None;
    baseButtonText_.reset();
}

void QVBasePreloginViewController::styleSocialButton(UIButton& button, const char* titleKey) {
    // If the background image is missing, the button keeps its previous background; the logo and
    // title are set either way. The 10-point caps keep the corners intact while the middle
    // stretches.
    if (const auto background = UIImage::imageNamed("btn_facebook_rectangle")) {
        button.setBackgroundImage(
            background->resizableImageWithCapInsets(UIEdgeInsetsMake(10, 10, 10, 10),
                                                    UIImageResizingMode::Stretch),
            UIControlStateNormal);
    }
    button.setImage(UIImage::imageNamed("ic_facebook_logo"), UIControlStateNormal);
    button.setAttributedTitle(
        QVStyleHelper::applyTextStyle(QVTextStyle::SignInButtonTitle, NSLocalizedString(titleKey)),
        UIControlStateNormal);
}

std::shared_ptr<QVPreloginNavigationController>
QVBasePreloginViewController::preloginNavigationController() const {
    // Null when there is no navigation controller or it is of another type.
    return std::dynamic_pointer_cast<QVPreloginNavigationController>(navigationController());
}

std::shared_ptr<QVPreloginContainerViewController> QVBasePreloginViewController::card() const {
    // Walks every ancestor, so a step embedded inside another step still finds the nearest card.
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto found = std::dynamic_pointer_cast<QVPreloginContainerViewController>(parent)) {
            return found;
        }
    }
    return nullptr;
}

void QVBasePreloginViewController::enableButton(bool enabled) {
    // Addressed to the step's own card: a step further down the stack still hears the keyboard,
    // and must not change the button of the card on screen.
    const auto holder = card();
    if (!holder) {
        return;
    }
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPreloginButtonShouldEnable, holder, {{kQVPreloginButtonEnabledKey, enabled}});
}

nlohmann::json QVBasePreloginViewController::getParamsForUserValidationMethodWithIsFacebook(
    bool isFacebook) {
    // For example true gives {"user-validation-method": "facebook"} and false gives "email".
    return {{"user-validation-method", isFacebook ? "facebook" : "email"}};
}

void QVBasePreloginViewController::_createLoadingViewIfNeeded() {
    // The overlay is built once and reused by every later loading phase.
    if (loadingAnimationView) {
        return;
    }
    loadingAnimationView = QVBaseView::make<QVLoadingAnimationView>(CGRectMake(0, 0, 80, 80));
    // Centred in the card's white panel when the step sits in a card, else in its own view.
    std::shared_ptr<UIView> centring = view();
    // Only the direct parent is checked here, unlike card(). A step nested deeper centres the
    // overlay in its own view.
    if (const auto holder =
            std::dynamic_pointer_cast<QVPreloginContainerViewController>(parentViewController())) {
        if (const auto panel = holder->overlayView()) {
            centring = panel;
        }
    }
    auto& overlay = *loadingAnimationView;
    overlay.translatesAutoresizingMaskIntoConstraints = false;
    overlay.accessibilityIdentifier = "loadingAnimationView";
    centring->addSubview(loadingAnimationView);
    // Centred on both axes with a fixed 80×80 size, matching the initial frame.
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
    // Dismissing the keyboard before blocking touches leaves no field editing under the overlay.
    view()->endEditing(true);
    setTakesTouches(false);
}

void QVBasePreloginViewController::didFinishLoading() {
    // Checked because didFinishLoading can run when no overlay was ever built.
    if (loadingAnimationView) {
        loadingAnimationView->stopAnimation();
    }
    setTakesTouches(true);
}

void QVBasePreloginViewController::setTakesTouches(bool takesTouches) {
    view()->userInteractionEnabled = takesTouches;
    // The card's action, back and footer buttons too, so a second tap sends nothing twice.
    if (const auto holder = card()) {
        // The whole card view is switched off, not just the step inside it.
        holder->view()->userInteractionEnabled = takesTouches;
    }
}

void QVBasePreloginViewController::navigateToFacebookRegistration() {
    navigateToFacebookLoginFromRegistration(true);
}

void QVBasePreloginViewController::navigateToFacebookLogin() {
    navigateToFacebookLoginFromRegistration(false);
}

void QVBasePreloginViewController::navigateToFacebookLoginFromRegistration(bool fromRegistration) {
    didBeginLoading();
    // Every call takes a new number. A retry started from the failure handler raises it before the
    // earlier attempt's finally block runs.
    const unsigned attempt = ++socialSignInAttempt_;
    const auto self = sharedAs<QVBasePreloginViewController>();
    // On success, a login-success event is sent and the dashboard opens, but only if the app
    // delegate implements QVRouteProtocol.
    QVAccountDataManager::loginWithFacebook()
        .then(weakly(self,
                     [](QVBasePreloginViewController&, const nlohmann::json&) {
                         QVAnalyticsHelper::sendAction(
                             QVAnalyticsAction::PreloginLoginSuccess,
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
            // Example: attempt 1 fails with an invalid session, and the retry makes the counter 2.
            // Attempt 1's finally sees 1 ≠ 2 and leaves the overlay up; attempt 2's finally takes
            // it down.
            if (attempt == step.socialSignInAttempt_) {
                step.didFinishLoading();
            }
        }));
}

void QVBasePreloginViewController::_routeSocialSignInFailure(const NSError& error,
                                                             bool fromRegistration) {
    const auto navigation = preloginNavigationController();
    const bool accountError = error.domain == QVAccountErrorDomain;
    // Errors from other domains become a value-initialised code rather than keeping their own
    // number, so a foreign code is not read as an account error.
    switch (accountError ? static_cast<QVAccountErrorCode>(error.code) : QVAccountErrorCode{}) {
        // The address already has an account: the link flow opens with the e-mail and registration
        // token, each "" when absent.
        case QVAccountErrorCode::AccountMustBeLinked:
            if (navigation) {
                navigation->navigateToLinkAccountsFlowWithExistingLoginID(
                    accountErrorString(error, QVAccountErrorUserInfo::email),
                    accountErrorString(error, QVAccountErrorUserInfo::regToken));
            }
            return;
        // The profile taken from the error pre-fills the complete-account form.
        case QVAccountErrorCode::IncompleteAccount:
            if (navigation) {
                navigation->navigateToCompleteAccountFlowWithRegistrationToken(
                    accountErrorString(error, QVAccountErrorUserInfo::regToken),
                    QVAccountDataManager::userProfileFromError(error));
            }
            return;
        // Restarts the same direction; the raised counter keeps the overlay up through the retry.
        case QVAccountErrorCode::FacebookSessionInvalid:
            navigateToFacebookLoginFromRegistration(fromRegistration);
            return;
        // A cancelled sign-in ends silently, with no failure event.
        case QVAccountErrorCode::FacebookLoginCancelled:
            return;
        // Any other failure only records a registration or log-in failure event, chosen by the
        // direction; no message is shown here.
        default:
            QVAnalyticsHelper::sendAction(fromRegistration
                                              ? QVAnalyticsAction::PreloginRegistrationFailure
                                              : QVAnalyticsAction::PreloginLoginFailure,
                                          getParamsForUserValidationMethodWithIsFacebook(true));
    }
}
