#include "app/Controllers/Prelogin/QVLoginViewControllerNib.h"

#include "app/Controllers/Prelogin/QVLoginViewController.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVLoginViewControllerNib(UINibLoading& loading) {
    auto view = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 240)));
    view->setBackgroundColor(UIColor::whiteColor());

    auto banner = QVBaseView::makeInNib<QVPreloginAlertView>(loading, CGRectMake(0, 0, 320, 0));
    banner->accessibilityIdentifier = "errorMessageView";
    auto email = QVBaseView::makeInNib<QVPreloginField>(loading, CGRectMake(0, 0, 320, 64));
    email->accessibilityIdentifier = "emailFieldView";
    auto password = QVBaseView::makeInNib<QVPreloginField>(loading, CGRectMake(0, 0, 320, 64));
    password->accessibilityIdentifier = "passwordFieldView";
    auto forgotLabel = loading.make<UILabel>();
    forgotLabel->accessibilityIdentifier = "forgotPasswordLabel";
    forgotLabel->setTextAlignment(NSTextAlignment::Center);
    auto tapArea = loading.make<UIView>();
    tapArea->accessibilityIdentifier = "forgotPasswordTapArea";
    QVNibLayout(*view,
                {{"banner", banner},
                 {"email", email},
                 {"password", password},
                 {"forgot", forgotLabel},
                 {"tap", tapArea}},
                {},
                {"H:|[banner]|", "V:|[banner]-(12)-[email][password]-(20)-[forgot(20)]-(>=28)-|",
                 "H:|-(20)-[email]-(20)-|", "H:|-(20)-[password]-(20)-|",
                 "H:|-(20)-[forgot]-(20)-|", "H:|-(20)-[tap]-(20)-|"});
    auto bannerHeight = QVNibConstraint(*view, banner, NSLayoutAttribute::Height, nullptr,
                                        NSLayoutAttribute::NotAnAttribute, 0);
    std::vector<std::shared_ptr<NSLayoutConstraint>> rowHeights;
    for (const auto& row : {email, password}) {
        rowHeights.push_back(QVNibConstraint(*view, row, NSLayoutAttribute::Height, nullptr,
                                             NSLayoutAttribute::NotAnAttribute, 64));
    }
    // A finger-sized target around the one-line link.
    QVNibConstraint(*view, tapArea, NSLayoutAttribute::CenterY, forgotLabel,
                    NSLayoutAttribute::CenterY, 0);
    QVNibConstraint(*view, tapArea, NSLayoutAttribute::Height, nullptr,
                    NSLayoutAttribute::NotAnAttribute, 44);

    if (const auto owner = loading.owner<QVLoginViewController>()) {
        owner->emailFieldView = email;
        owner->passwordFieldView = password;
        owner->forgotPasswordLabel = forgotLabel;
        owner->forgotPasswordTapArea = tapArea;
        owner->errorBanner.view = banner;
        owner->errorBanner.heightConstraint = bannerHeight;
        owner->fieldHeightConstraints = rowHeights;
    }
    return {view};
}
