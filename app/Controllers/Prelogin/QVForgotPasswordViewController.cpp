/*
 * Runs the forgot-password step. On load it sets up the labels, the social button, the e-mail row
 * and a keyboard observer. The card's action button stays enabled only while the trimmed e-mail is
 * non-empty. The action validates the address and sends the reset request, then opens the
 * password-reset flow on success or shows the banner on failure. userLogin carries the address and
 * is told to skip password rules.
 */
#include "app/Controllers/Prelogin/QVForgotPasswordViewController.h"

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Models/Prelogin/QVUserLogin.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "shared/Categories/NSString+QVValidation.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

QVForgotPasswordViewController::~QVForgotPasswordViewController() = default;

void QVForgotPasswordViewController::viewDidLoad() {
    QVPreloginBannerStep::viewDidLoad();
    setBaseButtonText(NSLocalizedString("QVPrelogin.ResetPassword.Action"));
    userLogin = std::make_shared<QVUserLogin>();
    // Only the e-mail is checked on this step; there is no password to validate.
    userLogin->shouldValidatePassword = false;
    const std::pair<std::weak_ptr<UILabel>, std::pair<QVTextStyle, const char*>> labels[] = {
        {forgotPasswordTitle, {QVTextStyle::SignInHeading, "QVPrelogin.ResetPassword.Title"}},
        {forgotPasswordDescription,
         {QVTextStyle::SignInDescription, "QVPrelogin.ResetPassword.Description"}},
        {facebookLoginLabel, {QVTextStyle::SignInBody, "QVPrelogin.ResetPassword.Facebook.Title"}}};
    // Labels whose outlet is gone are skipped.
    for (const auto& [weakLabel, style] : labels) {
        if (const auto label = weakLabel.lock()) {
            label->setAttributedText(
                QVStyleHelper::applyTextStyle(style.first, NSLocalizedString(style.second)));
        }
    }
    const auto self = sharedAs<QVForgotPasswordViewController>();
    if (const auto button = facebookLoginButton.lock()) {
        // A tap starts the social sign-in in the log-in direction.
        button->addTarget(std::static_pointer_cast<QVBasePreloginViewController>(self),
                          &QVBasePreloginViewController::navigateToFacebookLogin,
                          UIControlEventTouchUpInside);
        styleSocialButton(*button, "QVPrelogin.ResetPassword.Facebook.Button");
    }
    if (const auto divider = emailAddressDividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
    }
    if (const auto row = emailFieldView.lock()) {
        row->setupWithImageFor(QVPreloginFieldType::Email);
        // As the row's delegate, the step receives didChangeValueForField for each edit.
        row->delegate = self;
    }
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        if (const auto height = emailAddressFieldHeightConstraint.lock()) {
            // On small screens the e-mail row height is fixed at 55.
            height->setConstant(55);
        }
    }
    // The observation is kept in observations_ for the step's lifetime. Whenever the keyboard
    // hides, the button state is derived again from the row's current text.
    observations_.push_back(NSNotificationCenter::defaultCenter().observe(
        UIKeyboardWillHideNotification, nullptr,
        weakly(self, [](QVForgotPasswordViewController& step, const NSNotification&) {
            step._checkFieldsAndIgnoreField();
        })));
}

void QVForgotPasswordViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::PreloginForgotPassword, nullptr);
}

std::string QVForgotPasswordViewController::_typedEmail() const {
    const auto row = emailFieldView.lock();
    // With the row gone the result is "", which leaves the button disabled.
    return row ? trimmingWhitespaceAndNewlines(row->textField()->text()) : std::string();
}

void QVForgotPasswordViewController::didChangeValueForField(UITextField&,
                                                            const std::string& newValue) {
    const std::string email = trimmingWhitespaceAndNewlines(newValue);
    // An empty value leaves the previous address in userLogin. performPasswordReset sets it again
    // from the row before checking.
    if (!email.empty()) {
        userLogin->email = email;
    }
    // For example "  " trims to "", which disables the button.
    enableButton(!email.empty());
}

void QVForgotPasswordViewController::_checkFieldsAndIgnoreField() {
    enableButton(!_typedEmail().empty());
}

std::vector<std::shared_ptr<UITextField>> QVForgotPasswordViewController::editedFields() const {
    const auto row = emailFieldView.lock();
    // Always one entry, null when the row is gone.
    return {row ? row->textField() : nullptr};
}

bool QVForgotPasswordViewController::validateEmail() {
    if (userLogin->isEmailFieldValid()) {
        return true;
    }
    // The banner is tied to the e-mail row.
    showError(NSLocalizedString("QVPrelogin.Registration.Error.Email"), {emailFieldView.lock()});
    return false;
}

void QVForgotPasswordViewController::performPasswordReset() {
    // What is checked is what is sent: the row's current text, trimmed.
    const std::string email = _typedEmail();
    userLogin->email = email;
    if (!validateEmail()) {
        return;
    }
    // Loading starts only after validation passes, so an invalid address never blocks the screen.
    didBeginLoading();
    const auto self = sharedAs<QVForgotPasswordViewController>();
    QVAccountDataManager::sendPasswordResetToEmail(email)
        .then(weakly(self,
                     [email](QVForgotPasswordViewController& step,
                             const std::shared_ptr<IdentityResponse>&) {
                         if (const auto navigation = step.preloginNavigationController()) {
                             navigation->navigateToPasswordResetFlowWithEmail(email);
                         }
                     }))
        .catchError(
            weakly(self,
                   [](QVForgotPasswordViewController& step, const NSError& error) {
                       // An unknown user gets its own message; every other failure gets the
                       // general one.
                       step.showError(
                           NSLocalizedString(isAccountError(error, QVAccountErrorCode::NoSuchUser)
                                                 ? "QVPrelogin.ResetPassword.Error.Email"
                                                 : "QVPrelogin.Error.General"),
                           {step.emailFieldView.lock()});
                   }))
        .finally(
            weakly(self, [](QVForgotPasswordViewController& step) { step.didFinishLoading(); }));
}
