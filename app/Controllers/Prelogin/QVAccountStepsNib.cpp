/*
 * Builds the view trees of two sign-in steps in code: the link-accounts step and the
 * account-created confirmation. Each builder makes its views through the loading context and lays
 * them out with visual-format strings plus explicit constraints. It then hands the views and
 * constraints to the outlets of the loading context's owner, but only when that owner is the
 * matching controller. Each returns only its root view as the top-level object; with no matching
 * owner, the views are still built and laid out but nothing is connected.
 */
#include "app/Controllers/Prelogin/QVAccountStepsNib.h"

#include "app/Controllers/Prelogin/QVAccountCreatedViewController.h"
#include "app/Controllers/Prelogin/QVLoginLinkAccountsViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNib.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVLoginLinkAccountsViewControllerNib(UINibLoading& loading) {
    auto view = QVPreloginNibContentView(loading, 320);
    // The banner view is placed flush with the top and both sides below. The banner object itself
    // only wires into the controller's error banner when an owner is found.
    const QVPreloginNibBanner banner(loading, *view, "errorMessageView");
    auto title = QVNibWrappingLabel(loading, "linkAccountsTitleLabel");
    auto description = QVNibWrappingLabel(loading, "linkAccountsDescriptionLabel");
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "passwordFieldTopDividerView";
    auto password = QVPreloginNibField(loading, "passwordFieldView");
    auto forgot = QVNibWrappingLabel(loading, "forgotPasswordLabel");
    forgot->setTextAlignment(NSTextAlignment::Center);
    auto tapArea = loading.make<UIView>();
    tapArea->accessibilityIdentifier = "forgotPasswordTouchArea";
    // Every row keeps 20-point side margins. The vertical spaces at priority 999 sit below
    // required, so they give way before a required constraint breaks. The forgot label is fixed at
    // 20 points tall and sits 28 points above the bottom.
    QVNibLayout(
        *view,
        {{"banner", banner.view},
         {"title", title},
         {"description", description},
         {"divider", divider},
         {"password", password},
         {"forgot", forgot},
         {"tap", tapArea}},
        {},
        {"H:|[banner]|", "H:|-(20)-[title]-(20)-|", "H:|-(20)-[description]-(20)-|",
         "H:|-(20)-[divider]-(20)-|", "H:|-(20)-[password]-(20)-|", "H:|-(20)-[forgot]-(20)-|",
         "H:|-(20)-[tap]-(20)-|", "V:|[banner]", "V:[title]-(8@999)-[description]",
         "V:[divider(1)]-(0@999)-[password]", "V:[forgot(20)]-(28@999)-|"});
    // Handed to the controller as the password row's height constraint, so the controller can
    // change the row height after loading.
    auto passwordHeight = QVPreloginNibRowHeight(*view, password);
    // The vertical spaces that small screens shrink; each part hangs from the one above, so the
    // labels keep their text's height.
    std::vector<std::shared_ptr<NSLayoutConstraint>> spacing = {
        QVNibConstraint(*view, title, NSLayoutAttribute::Top, banner.view,
                        NSLayoutAttribute::Bottom, 24, 999),
        QVNibConstraint(*view, divider, NSLayoutAttribute::Top, description,
                        NSLayoutAttribute::Bottom, 24, 999),
        QVNibConstraint(*view, forgot, NSLayoutAttribute::Top, password, NSLayoutAttribute::Bottom,
                        24, 999)};
    // The touch area shares the forgot label's vertical centre and is 44 points tall. Against the
    // 20-point label it reaches 12 points beyond it above and below, giving a larger tap target
    // than the text.
    QVNibConstraint(*view, tapArea, NSLayoutAttribute::CenterY, forgot, NSLayoutAttribute::CenterY,
                    0);
    QVNibConstraint(*view, tapArea, NSLayoutAttribute::Height, nullptr,
                    NSLayoutAttribute::NotAnAttribute, 44);
    if (const auto owner = loading.owner<QVLoginLinkAccountsViewController>()) {
        banner.connect(owner->errorBanner);
        owner->linkAccountsTitleLabel = title;
        owner->linkAccountsDescriptionLabel = description;
        owner->passwordFieldTopDividerView = divider;
        owner->passwordFieldView = password;
        owner->passwordFieldHeightConstraint = passwordHeight;
        // The controller gets the three 24-point spaces as one list, so it can shrink them
        // together.
        owner->layoutVerticalSpacingConstraints = spacing;
        owner->forgotPasswordLabel = forgot;
        owner->forgotPasswordTouchArea = tapArea;
    }
    return {view};
}

std::vector<std::shared_ptr<NSObject>> QVAccountCreatedViewControllerNib(UINibLoading& loading) {
    // The 320×280 frame is only a starting size: the spacing chain below decides the height the
    // content asks for.
    auto view = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 280)));
    view->setBackgroundColor(UIColor::whiteColor());
    auto tick = loading.make<UIImageView>();
    tick->accessibilityIdentifier = "accountCreatedImageView";
    // Center mode draws the image at its own size inside the 64×64 box, without scaling it.
    tick->contentMode = UIViewContentMode::Center;
    auto name = QVNibWrappingLabel(loading, "nameLabel");
    name->setTextAlignment(NSTextAlignment::Center);
    auto description = QVNibWrappingLabel(loading, "emailVerificationDescriptionLabel");
    description->setTextAlignment(NSTextAlignment::Center);
    // The tick has a fixed 64×64 size but no horizontal rule here; the pin below centres it.
    QVNibLayout(*view, {{"tick", tick}, {"name", name}, {"description", description}}, {},
                {"H:|-(20)-[name]-(20)-|", "H:|-(20)-[description]-(20)-|", "V:[tick(64)]",
                 "H:[tick(64)]"});
    QVNibPin(*view, tick, NSLayoutAttribute::CenterX);
    // Each part hangs from the one above, so the labels keep their text's height.
    std::vector<std::shared_ptr<NSLayoutConstraint>> spacing = {
        QVNibConstraint(*view, tick, NSLayoutAttribute::Top, view, NSLayoutAttribute::Top, 40),
        QVNibConstraint(*view, name, NSLayoutAttribute::Top, tick, NSLayoutAttribute::Bottom, 24,
                        999),
        QVNibConstraint(*view, description, NSLayoutAttribute::Top, name, NSLayoutAttribute::Bottom,
                        12, 999),
        QVNibConstraint(*view, view, NSLayoutAttribute::Bottom, description,
                        NSLayoutAttribute::Bottom, 40, 999)};
    // The chain runs view top, tick, name, description, view bottom. With one-line labels 20
    // points tall, the view asks for 40+64+24+20+12+20+40 = 220 points.
    if (const auto owner = loading.owner<QVAccountCreatedViewController>()) {
        owner->accountCreatedImageView = tick;
        owner->nameLabel = name;
        owner->emailVerificationDescriptionLabel = description;
        // Stored so the controller can later adjust the gaps of the confirmation layout.
        owner->spacingConstraints = spacing;
    }
    return {view};
}
