/*
 * Drives the e-mail log-in step. viewDidLoad creates an empty login model and tags the two rows so
 * edits can tell which field changed. It chains e-mail to password for the return key and watches
 * the keyboard to fade the forgot-password link. Each edit is copied into the model and re-checks
 * whether the button is enabled. The button validates locally, then calls the account manager.
 * Success sends analytics and dismisses the flow; an incomplete account goes to the completion
 * flow; any other failure opens the banner and sends a failure event.
 */
#include "app/Controllers/Prelogin/QVLoginViewController.h"

#include <algorithm>

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Controllers/Splash/QVLaunchViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Models/Prelogin/QVUserLogin.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "app/Views/Prelogin/UITextField+QVNextResponder.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

QVLoginViewController::QVLoginViewController(bool animateSelf) : isAnimating(animateSelf) {}

QVLoginViewController::~QVLoginViewController() = default;

void QVLoginViewController::viewDidLoad() {
    QVPreloginBannerStep::viewDidLoad();
    setFooterType(QVPreloginFooterType::ForgotPassword);
    setBaseButtonText(NSLocalizedString("QVPrelogin.LogIn.Action"));
    // Must exist before the rows get this controller as delegate: didChangeValueForField writes
    // into it without a null check.
    userLogin = std::make_shared<QVUserLogin>();
    // Runs the password fade-in only when the step was built to animate itself.
    if (isAnimating) {
        _animateIn();
    }
    const auto self = sharedAs<QVLoginViewController>();
    const auto email = emailFieldView.lock();
    const auto password = passwordFieldView.lock();
    // Both rows must be present; if either is missing, neither gets a delegate or tag, so no edit
    // reaches the model.
    if (email && password) {
        email->setupWithImageFor(QVPreloginFieldType::Email);
        email->delegate = self;
        email->setTag(kEmailTag);
        password->setupWithImageFor(QVPreloginFieldType::Password);
        password->delegate = self;
        password->setTag(kPasswordTag);
        // Return on the e-mail field moves focus to the password field through
        // activateNextFieldForField.
        setQvNextResponder(*email->textField(), password->textField());
    }
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        for (const auto& constraint : fieldHeightConstraints) {
            constraint->setConstant(55);
        }
    }
    // Requests a layout so the changed constants take effect.
    view()->setNeedsLayout();
    if (const auto label = forgotPasswordLabel.lock()) {
        std::string text = NSLocalizedString("QVPrelogin.LogIn.ForgotPassword");
        text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::SignInAction, text));
        label->setTextAlignment(NSTextAlignment::Center);
        // The link starts hidden; the keyboard observers below fade it in.
        label->setAlpha(0);
    }
    if (const auto tapArea = forgotPasswordTapArea.lock()) {
        tapArea->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
            self, &QVLoginViewController::_openForgotPassword));
    }
    auto& centre = NSNotificationCenter::defaultCenter();
    // Each observation is pushed into observations_, which keeps it alive. The handler is bound
    // through weakly, so it needs no capture of its own.
    const auto on = [&](NSNotificationName name, void (*handler)(QVLoginViewController&)) {
        observations_.push_back(
            centre.observe(name, nullptr,
                           weakly(self, [handler](QVLoginViewController& step,
                                                  const NSNotification&) { handler(step); })));
    };
    on(UIKeyboardWillHideNotification, [](QVLoginViewController& step) {
        step.checkIfFieldsComplete();
        // The keyboard goes down after the error it made way for: the label stays with it.
        step._displayForgotPasswordLabel(step.isErrorMessageDisplayed());
    });
    // The link shows whenever the keyboard comes up.
    on(UIKeyboardWillShowNotification,
       [](QVLoginViewController& step) { step._displayForgotPasswordLabel(true); });
    // Focused once the keyboard is watched, so the label comes up with the first keyboard.
    if (email) {
        // Focusing here raises the keyboard, and the observer above then shows the link.
        email->textField()->becomeFirstResponder();
    }
}

void QVLoginViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::PreloginLoginEmail, nullptr);
}

// Fades the password row from 0 to 1 over kFadeDuration (0.3 s) and lays out in the same
// animation; does nothing without the row.
void QVLoginViewController::_animateIn() {
    const auto password = passwordFieldView.lock();
    if (!password) {
        return;
    }
    password->setAlpha(0);
    const auto stepView = view();
    UIView::animate(kFadeDuration, [password, stepView] {
        password->setAlpha(1);
        stepView->layoutIfNeeded();
    });
}

void QVLoginViewController::_displayForgotPasswordLabel(bool visible) {
    const auto label = forgotPasswordLabel.lock();
    const CGFloat alpha = visible ? 1 : 0;
    // Skips when the label is gone or already at the target alpha, so repeated keyboard notices do
    // not restart the fade.
    if (!label || label->alpha() == alpha) {
        return;
    }
    UIView::animate(kFadeDuration, [label, alpha] { label->setAlpha(alpha); });
}

void QVLoginViewController::_openForgotPassword() {
    if (const auto navigation = preloginNavigationController()) {
        navigation->navigateToForgotPasswordFlow();
    }
}

void QVLoginViewController::checkIfFieldsComplete() {
    // A null model disables the button just as an invalid one does.
    enableButton(userLogin && userLogin->isValid());
}

void QVLoginViewController::didChangeValueForField(UITextField& textField,
                                                   const std::string& newValue) {
    // Only the two tags update the model; an edit on any other field still re-checks the button.
    if (textField.tag == kEmailTag) {
        userLogin->email = newValue;
    } else if (textField.tag == kPasswordTag) {
        userLogin->password = newValue;
    }
    checkIfFieldsComplete();
}

bool QVLoginViewController::activateNextFieldForField(UITextField& textField) {
    textField.resignFirstResponder();
    if (const auto next = qvNextResponder(textField)) {
        next->becomeFirstResponder();
    }
    // Always answers true. A field with no next responder just loses focus.
    return true;
}

std::vector<std::shared_ptr<UITextField>> QVLoginViewController::editedFields() const {
    std::vector<std::shared_ptr<UITextField>> fields;
    // Collects password then e-mail, skipping rows whose outlets are gone.
    for (const auto& row : {passwordFieldView.lock(), emailFieldView.lock()}) {
        if (row) {
            fields.push_back(row->textField());
        }
    }
    return fields;
}

void QVLoginViewController::_showErrorWithMessage(const std::string& message) {
    _displayForgotPasswordLabel(true);
    showError(message, {emailFieldView.lock(), passwordFieldView.lock()});
}

// Checks the e-mail format first, so a bad e-mail with a short password reports only the e-mail.
// TooShort is the only password status rejected here.
bool QVLoginViewController::validateEmailAndPassword() {
    if (!userLogin->isEmailFieldValid()) {
        _showErrorWithMessage(NSLocalizedString("QVPrelogin.Registration.Error.Email"));
        if (const auto row = emailFieldView.lock()) {
            row->setState(QVPreloginFieldState::Incorrect);
        }
        return false;
    }
    if (userLogin->getPasswordValidStatus() == QVPasswordValidStatus::TooShort) {
        _showErrorWithMessage(NSLocalizedString("QVPrelogin.Registration.Error.Password.Short"));
        if (const auto row = passwordFieldView.lock()) {
            row->setState(QVPreloginFieldState::Incorrect);
        }
        return false;
    }
    return true;
}

void QVLoginViewController::baseButtonAction() {
    dismissKeyboard();
    if (!validateEmailAndPassword()) {
        return;
    }
    didBeginLoading();
    // Built once so the success and failure events carry the same parameters.
    const auto params = getParamsForUserValidationMethodWithIsFacebook(false);
    const auto self = sharedAs<QVLoginViewController>();
    QVAccountDataManager::loginWithEmail(userLogin->email, userLogin->password)
        .then(weakly(
            self,
            [params](QVLoginViewController& step, const std::shared_ptr<IdentityResponse>&) {
                QVAnalyticsHelper::sendAction(QVAnalyticsAction::PreloginLoginSuccess, params);
                step._finishSignIn();
            }))
        .catchError(weakly(
            self,
            [params](QVLoginViewController& step, const NSError& error) {
                // The error code picks the outcome. IncompleteAccount returns early, so it shows
                // no banner and sends no failure event.
                switch (static_cast<QVAccountErrorCode>(error.code)) {
                    case QVAccountErrorCode::IncompleteAccount:
                        if (const auto navigation = step.preloginNavigationController()) {
                            navigation->navigateToCompleteAccountFlowWithRegistrationToken(
                                accountErrorString(error, QVAccountErrorUserInfo::regToken),
                                QVAccountDataManager::userProfileFromError(error));
                        }
                        return;
                    case QVAccountErrorCode::InvalidCredentials:
                        // Wrong credentials get the log-in message; every other code falls to the
                        // general one.
                        step._showErrorWithMessage(NSLocalizedString("QVPrelogin.Login.Error"));
                        break;
                    default:
                        step._showErrorWithMessage(NSLocalizedString("QVPrelogin.Error.General"));
                }
                QVAnalyticsHelper::sendAction(QVAnalyticsAction::PreloginLoginFailure, params);
            }))
        .finally(weakly(self, [](QVLoginViewController& step) { step.didFinishLoading(); }));
}

void QVLoginViewController::_finishSignIn() {
    // The launch screen is read while the flow is still up: once dismissed, the flow no
    // longer knows who presented it.
    const auto navigation = preloginNavigationController();
    // The cast yields null when there is no navigation controller or its presenter is not the
    // launch screen; the dismissal then only closes the flow.
    const auto launchScreen = std::dynamic_pointer_cast<QVLaunchViewController>(
        navigation ? navigation->presentingViewController() : nullptr);
    dismissViewControllerAnimated(true, [launchScreen] {
        if (launchScreen) {
            launchScreen->completeAnimationAfterRegistration();
        }
    });
}
