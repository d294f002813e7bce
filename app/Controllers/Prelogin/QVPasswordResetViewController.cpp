/*
 * Runs the reset-confirmation step. viewDidLoad sets the button title and styles four labels: a
 * heading, a subtitle, the e-mail address given at construction, and a description. Appearing
 * sends a page view, and the button replaces the navigation stack with the log-in flow.
 */
#include "app/Controllers/Prelogin/QVPasswordResetViewController.h"

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/UILabel.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

void QVPasswordResetViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    setBaseButtonText(NSLocalizedString("QVPrelogin.PasswordReset.Action"));
    // The address label shows emailAddress as given; it is the only text here that is not
    // localized.
    const std::pair<std::weak_ptr<UILabel>, std::pair<QVTextStyle, std::string>> labels[] = {
        {noWorriesLabel,
         {QVTextStyle::SignInHeading, NSLocalizedString("QVPrelogin.PasswordReset.Title")}},
        {emailSentLabel,
         {QVTextStyle::SignInDescription, NSLocalizedString("QVPrelogin.PasswordReset.Subtitle")}},
        {emailAddressLabel, {QVTextStyle::SignInBodyMedium, emailAddress}},
        {passwordResetDescriptionLabel,
         {QVTextStyle::SignInDescription,
          NSLocalizedString("QVPrelogin.PasswordReset.Description")}}};
    // Labels whose outlets are gone are skipped.
    for (const auto& [weakLabel, style] : labels) {
        if (const auto label = weakLabel.lock()) {
            label->setAttributedText(QVStyleHelper::applyTextStyle(style.first, style.second));
        }
    }
}

void QVPasswordResetViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::PreloginPasswordReset, nullptr);
}

void QVPasswordResetViewController::baseButtonAction() {
    if (const auto navigation = preloginNavigationController()) {
        // The base button does nothing when there is no prelogin navigation controller.
        navigation->navigateToLoginFlowReplacingStack(true);
    }
}
