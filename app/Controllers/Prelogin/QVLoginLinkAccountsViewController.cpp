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
    QVBasePreloginViewController::viewDidLoad();
    setBaseButtonText(NSLocalizedString("QVPrelogin.LinkAccounts.Action"));
    std::string forgotText = NSLocalizedString("QVPrelogin.LogIn.ForgotPassword");
    forgotText.erase(std::remove(forgotText.begin(), forgotText.end(), '*'), forgotText.end());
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
    const auto self = sharedAs<QVLoginLinkAccountsViewController>();
    if (const auto row = passwordFieldView.lock()) {
        row->setupWithImageFor(QVPreloginFieldTypePassword);
        row->delegate = self;
    }
    if (const auto divider = passwordFieldTopDividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
    }
    if (QVScreenSizeHelper::screenSize() == QVScreenSizeSmall) {
        if (const auto height = passwordFieldHeightConstraint.lock()) {
            height->setConstant(55);
        }
        const CGFloat divisor = UIScreen::mainScreen()->bounds().size.height < 568 ? 3 : 2;
        for (const auto& constraint : layoutVerticalSpacingConstraints) {
            constraint->setConstant(constraint->constant() / divisor);
        }
    }
    view()->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        self, &QVLoginLinkAccountsViewController::dismissKeyboard));
    if (const auto tapArea = forgotPasswordTouchArea.lock()) {
        tapArea->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
            self, &QVLoginLinkAccountsViewController::_openForgotPassword));
    }
    auto& centre = NSNotificationCenter::defaultCenter();
    observations_.push_back(
        centre.observe(kQVBackgroundWasTapped, nullptr,
                       weakly(self, [](QVLoginLinkAccountsViewController& step,
                                       const NSNotification&) { step.dismissKeyboard(); })));
    observations_.push_back(
        centre.observe(kQVPreloginFieldWasTapped, nullptr,
                       weakly(self, [](QVLoginLinkAccountsViewController& step,
                                       const NSNotification&) { step._hideError(); })));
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
    enableButton(isNotNullOrEmpty(newValue));
}

void QVLoginLinkAccountsViewController::dismissKeyboard() {
    if (const auto row = passwordFieldView.lock()) {
        row->textField()->resignFirstResponder();
    }
    _hideError();
}

void QVLoginLinkAccountsViewController::_showErrorWithMessage(const std::string& message) {
    dismissKeyboard();
    if (const auto row = passwordFieldView.lock()) {
        row->setState(QVPreloginFieldStateIncorrect);
    }
    errorBanner.show(*view(), message, containingScrollView.lock());
}

void QVLoginLinkAccountsViewController::_hideError() {
    errorBanner.hide(*view());
}

void QVLoginLinkAccountsViewController::linkAccounts() {
    const auto row = passwordFieldView.lock();
    const std::string password = row ? row->textField()->text() : std::string();
    didBeginLoading();
    const auto self = sharedAs<QVLoginLinkAccountsViewController>();
    QVAccountDataManager::linkAccountWithRegistrationToken(registrationToken, existingLoginID,
                                                           password)
        .then(weakly(self,
                     [](QVLoginLinkAccountsViewController& step,
                        const std::shared_ptr<IdentityResponse>& response) {
                         const auto& fields = response->fields();
                         const auto profile = QVUserProfile::userProfileFromGigyaObject(fields);
                         const bool verified =
                             fields.is_object() && fields.contains("isVerified") &&
                             fields["isVerified"].is_boolean() && fields["isVerified"].get<bool>();
                         if (const auto navigation = step.preloginNavigationController()) {
                             navigation->navigateToAccountCreatedScreenWithName(
                                 profile && profile->firstName ? *profile->firstName
                                                               : std::string(),
                                 true, verified);
                         }
                     }))
        .catchError(weakly(self,
                           [](QVLoginLinkAccountsViewController& step, const NSError& error) {
                               const char* key = "QVPrelogin.Error.General";
                               if (error.code == QVAccountErrorCodeInvalidArguments) {
                                   key = "QVPrelogin.LinkAccounts.Error.MissingRegToken";
                               } else if (error.code == QVAccountErrorCodeInvalidCredentials) {
                                   key = "QVPrelogin.LinkAccounts.Error.Password";
                               }
                               step._showErrorWithMessage(NSLocalizedString(key));
                           }))
        .finally(
            weakly(self, [](QVLoginLinkAccountsViewController& step) { step.didFinishLoading(); }));
}
