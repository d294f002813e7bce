/*
 * Builds the e-mail log-in view in code: a content view holding the error banner, the e-mail and
 * password rows, the forgot-password label and a tap area around it. Visual-format strings and two
 * extra constraints lay these out. The views are wired to the owner's outlets only when the owner
 * is a QVLoginViewController. Only the content view is returned.
 */
#include "app/Controllers/Prelogin/QVLoginViewControllerNib.h"

#include "app/Controllers/Prelogin/QVLoginViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNib.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVLoginViewControllerNib(UINibLoading& loading) {
    auto view = QVPreloginNibContentView(loading, 240);

    const QVPreloginNibBanner banner(loading, *view, "errorMessageView");
    auto email = QVPreloginNibField(loading, "emailFieldView");
    auto password = QVPreloginNibField(loading, "passwordFieldView");
    auto forgotLabel = loading.make<UILabel>();
    forgotLabel->accessibilityIdentifier = "forgotPasswordLabel";
    forgotLabel->setTextAlignment(NSTextAlignment::Center);
    auto tapArea = loading.make<UIView>();
    tapArea->accessibilityIdentifier = "forgotPasswordTapArea";
    // Vertically, the banner sits on top, then a 12-point gap, then the e-mail row directly above
    // the password row. A 20-point gap leads to the 20-point-high label, with at least 28 points
    // left below it. Every row except the banner is inset 20 points on each side.
    QVNibLayout(*view,
                {{"banner", banner.view},
                 {"email", email},
                 {"password", password},
                 {"forgot", forgotLabel},
                 {"tap", tapArea}},
                {},
                {"H:|[banner]|", "V:|[banner]-(12)-[email][password]-(20)-[forgot(20)]-(>=28)-|",
                 "H:|-(20)-[email]-(20)-|", "H:|-(20)-[password]-(20)-|",
                 "H:|-(20)-[forgot]-(20)-|", "H:|-(20)-[tap]-(20)-|"});
    // These height constraints become the owner's fieldHeightConstraints, which viewDidLoad sets
    // to 55 on small screens.
    const std::vector<std::shared_ptr<NSLayoutConstraint>> rowHeights = {
        QVPreloginNibRowHeight(*view, email), QVPreloginNibRowHeight(*view, password)};
    // A finger-sized target around the one-line link.
    QVNibConstraint(*view, tapArea, NSLayoutAttribute::CenterY, forgotLabel,
                    NSLayoutAttribute::CenterY, 0);
    // The tap area is 44 points tall and centred vertically on the label, so it reaches past the
    // label's 20 points.
    QVNibConstraint(*view, tapArea, NSLayoutAttribute::Height, nullptr,
                    NSLayoutAttribute::NotAnAttribute, 44);

    if (const auto owner = loading.owner<QVLoginViewController>()) {
        owner->emailFieldView = email;
        owner->passwordFieldView = password;
        owner->forgotPasswordLabel = forgotLabel;
        owner->forgotPasswordTapArea = tapArea;
        // Hooks the banner's views into the owner's errorBanner, which showError relies on.
        banner.connect(owner->errorBanner);
        owner->fieldHeightConstraints = rowHeights;
    }
    return {view};
}
