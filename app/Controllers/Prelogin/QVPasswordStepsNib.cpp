/*
 * Builds the two password-recovery views in code. The forgot-password view stacks a banner, title,
 * description, divider, e-mail row, caption and button; the reset-confirmation view stacks four
 * wrapping labels. Each builder lays out its content view with visual-format strings, then fills
 * the outlets only of an owner of the matching controller type. Each returns just the content
 * view.
 */
#include "app/Controllers/Prelogin/QVPasswordStepsNib.h"

#include "app/Controllers/Prelogin/QVForgotPasswordViewController.h"
#include "app/Controllers/Prelogin/QVPasswordResetViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNib.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVForgotPasswordViewControllerNib(UINibLoading& loading) {
    auto view = QVPreloginNibContentView(loading, 400);
    const QVPreloginNibBanner banner(loading, *view, "errorMessageAlertView");
    auto title = QVNibWrappingLabel(loading, "forgotPasswordTitle");
    auto description = QVNibWrappingLabel(loading, "forgotPasswordDescription");
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "emailAddressDividerView";
    auto email = QVPreloginNibField(loading, "emailFieldView");
    auto caption = QVNibWrappingLabel(loading, "facebookLoginLabel");
    auto button = loading.make<UIButton>();
    button->accessibilityIdentifier = "facebookLoginButton";
    // Gaps at priority 999 sit just below required, so Auto Layout may stretch or squeeze them
    // when the stack conflicts with the view's size. The 1-point divider rests directly on the
    // e-mail row, and the button is 50 points tall.
    QVNibLayout(*view,
                {{"banner", banner.view},
                 {"title", title},
                 {"description", description},
                 {"divider", divider},
                 {"email", email},
                 {"caption", caption},
                 {"button", button}},
                {},
                {"H:|[banner]|", "H:|-(20)-[title]-(20)-|", "H:|-(20)-[description]-(20)-|",
                 "H:|-(20)-[divider]-(20)-|", "H:|-(20)-[email]-(20)-|",
                 "H:|-(20)-[caption]-(20)-|", "H:|-(20)-[button]-(20)-|",
                 // Each hangs from the one above, so the labels keep their text's height.
                 "V:|[banner]-(24@999)-[title]-(8@999)-[description]-(16@999)-[divider(1)]-(0@999)-"
                 "[email]-(28@999)-[caption]-(8@999)-[button(50)]-(24@999)-|"});
    // Kept as the owner's emailAddressFieldHeightConstraint.
    auto emailHeight = QVPreloginNibRowHeight(*view, email);
    // The banner and outlets are connected only for a QVForgotPasswordViewController owner.
    if (const auto owner = loading.owner<QVForgotPasswordViewController>()) {
        banner.connect(owner->errorBanner);
        owner->forgotPasswordTitle = title;
        owner->forgotPasswordDescription = description;
        owner->emailAddressDividerView = divider;
        owner->emailFieldView = email;
        owner->emailAddressFieldHeightConstraint = emailHeight;
        owner->facebookLoginLabel = caption;
        owner->facebookLoginButton = button;
    }
    return {view};
}

std::vector<std::shared_ptr<NSObject>> QVPasswordResetViewControllerNib(UINibLoading& loading) {
    auto view = QVPreloginNibContentView(loading, 240);
    auto noWorries = QVNibWrappingLabel(loading, "noWorriesLabel");
    auto sent = QVNibWrappingLabel(loading, "emailSentLabel");
    auto address = QVNibWrappingLabel(loading, "emailAddressLabel");
    auto description = QVNibWrappingLabel(loading, "passwordResetDescriptionLabel");
    // Only the 28-point top margin is required; the gaps between labels and the bottom margin use
    // priority 999.
    QVNibLayout(*view,
                {{"noWorries", noWorries},
                 {"sent", sent},
                 {"address", address},
                 {"description", description}},
                {},
                {"H:|-(20)-[noWorries]-(20)-|", "H:|-(20)-[sent]-(20)-|",
                 "H:|-(20)-[address]-(20)-|", "H:|-(20)-[description]-(20)-|",
                 "V:|-(28)-[noWorries]-(12@999)-[sent]-(4@999)-[address]-(16@999)-"
                 "[description]-(28@999)-|"});
    // Filled only for a QVPasswordResetViewController owner, whose viewDidLoad then sets their
    // text.
    if (const auto owner = loading.owner<QVPasswordResetViewController>()) {
        owner->noWorriesLabel = noWorries;
        owner->emailSentLabel = sent;
        owner->emailAddressLabel = address;
        owner->passwordResetDescriptionLabel = description;
    }
    return {view};
}
