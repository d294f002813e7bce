/*
 * Runs the step that links a social sign-in to an existing account by sending the typed password
 * to the account manager's link call, along with the login ID and registration token given at
 * construction. viewDidLoad styles the three labels, makes this controller the password row's
 * delegate, tightens the layout on small screens and makes the forgot-password area tappable. Each
 * password edit enables the base button only while the text is non-empty, and that button runs
 * linkAccounts. On success linkAccounts moves on to the account-created screen; on failure it
 * shows a banner chosen by the error code. Its callbacks are wrapped with weakly and end the
 * loading state either way.
 */
#include "app/Controllers/Prelogin/QVLoginLinkAccountsViewController.h"

#include <algorithm>

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/Categories/NSString+QVValidation.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

QVLoginLinkAccountsViewController::~QVLoginLinkAccountsViewController() = default;

void QVLoginLinkAccountsViewController::viewDidLoad() {
    QVPreloginBannerStep::viewDidLoad();
    setBaseButtonText(NSLocalizedString("QVPrelogin.LinkAccounts.Action"));
    std::string forgotText = NSLocalizedString("QVPrelogin.LogIn.ForgotPassword");
    // Removes every asterisk from the localized link text before styling it, so "a*b*" becomes
    // "ab".
    forgotText.erase(std::remove(forgotText.begin(), forgotText.end(), '*'), forgotText.end());
    // Pairs each outlet with its style and text; the loop below skips any label whose outlet is no
    // longer alive.
    const std::pair<std::weak_ptr<UILabel>, std::pair<QVTextStyle, std::string>> labels[] = {
        {linkAccountsTitleLabel,
         {QVTextStyle::SignInHeading, NSLocalizedString("QVPrelogin.LinkAccounts.Title")}},
        {linkAccountsDescriptionLabel,
         {QVTextStyle::SignInDescription,
          NSLocalizedString("QVPrelogin.LinkAccounts.Description")}},
        {forgotPasswordLabel, {QVTextStyle::SignInAction, forgotText}}};
    for (const auto& [weakLabel, style] : labels) {
        if (const auto label = weakLabel.lock()) {
            label->setAttributedText(QVStyleHelper::applyTextStyle(style.first, style.second));
        }
    }
    // The same shared pointer becomes the row's delegate and the tap recognizer's target.
    const auto self = sharedAs<QVLoginLinkAccountsViewController>();
    if (const auto row = passwordFieldView.lock()) {
        row->setupWithImageFor(QVPreloginFieldType::Password);
        row->delegate = self;
    }
    if (const auto divider = passwordFieldTopDividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
    }
    // Small screens only: the password row gets a 55-point height, and every spacing constraint is
    // divided by a factor chosen just below.
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        if (const auto height = passwordFieldHeightConstraint.lock()) {
            height->setConstant(55);
        }
        // The divisor is 3 when the screen is under 568 points tall and 2 otherwise, so a 24-point
        // gap becomes 8 or 12. It divides the constraint's current value, so each run of this code
        // shrinks the gap again.
        const CGFloat divisor = UIScreen::mainScreen()->bounds().size.height < 568 ? 3 : 2;
        for (const auto& constraint : layoutVerticalSpacingConstraints) {
            constraint->setConstant(constraint->constant() / divisor);
        }
    }
    if (const auto tapArea = forgotPasswordTouchArea.lock()) {
        tapArea->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
            self, &QVLoginLinkAccountsViewController::_openForgotPassword));
    }
}

void QVLoginLinkAccountsViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::PreloginLinkExistingAccount, nullptr);
}

void QVLoginLinkAccountsViewController::_openForgotPassword() {
    if (const auto navigation = preloginNavigationController()) {
        navigation->navigateToForgotPasswordFlow();
    }
}

void QVLoginLinkAccountsViewController::didChangeValueForField(UITextField&,
                                                               const std::string& newValue) {
    // The button state follows the text alone; the password is not checked any further before it
    // is sent.
    enableButton(isNotNullOrEmpty(newValue));
}

std::vector<std::shared_ptr<UITextField>> QVLoginLinkAccountsViewController::editedFields() const {
    const auto row = passwordFieldView.lock();
    // Always returns exactly one entry, which is null when the password outlet is gone.
    return {row ? row->textField() : nullptr};
}

void QVLoginLinkAccountsViewController::linkAccounts() {
    const auto row = passwordFieldView.lock();
    // The password is empty when the row is gone; when the row exists, its text field is
    // dereferenced without a check.
    const std::string password = row ? row->textField()->text() : std::string();
    // Loading starts before the request, and the finally handler below ends it on both outcomes.
    didBeginLoading();
    const auto self = sharedAs<QVLoginLinkAccountsViewController>();
    QVAccountDataManager::linkAccountWithRegistrationToken(registrationToken, existingLoginID,
                                                           password)
        .then(weakly(self,
                     [](QVLoginLinkAccountsViewController& step,
                        const std::shared_ptr<IdentityResponse>& response) {
                         const auto& fields = response->fields();
                         const auto profile = QVUserProfile::userProfileFromGigyaObject(fields);
                         // The account counts as verified only when fields is an object whose
                         // isVerified entry is a boolean true. A missing key or a non-boolean
                         // value counts as unverified.
                         const bool verified =
                             fields.is_object() && fields.contains("isVerified") &&
                             fields["isVerified"].is_boolean() && fields["isVerified"].get<bool>();
                         if (const auto navigation = step.preloginNavigationController()) {
                             // Passes an empty name when there is no profile or it has no first
                             // name.
                             navigation->navigateToAccountCreatedScreenWithName(
                                 profile && profile->firstName ? *profile->firstName
                                                               : std::string(),
                                 true, verified);
                         }
                     }))
        .catchError(
            weakly(self,
                   [](QVLoginLinkAccountsViewController& step, const NSError& error) {
                       // The general message is the fallback. InvalidArguments switches to the
                       // missing-registration-token text and InvalidCredentials to the password
                       // text.
                       const char* key = "QVPrelogin.Error.General";
                       if (isAccountError(error, QVAccountErrorCode::InvalidArguments)) {
                           key = "QVPrelogin.LinkAccounts.Error.MissingRegToken";
                       } else if (isAccountError(error, QVAccountErrorCode::InvalidCredentials)) {
                           key = "QVPrelogin.LinkAccounts.Error.Password";
                       }
                       // The keyboard is dismissed before the banner opens, and the password row
                       // is handed to showError with the message.
                       step.dismissKeyboard();
                       step.showError(NSLocalizedString(key), {step.passwordFieldView.lock()});
                   }))
        .finally(
            weakly(self, [](QVLoginLinkAccountsViewController& step) { step.didFinishLoading(); }));
}
