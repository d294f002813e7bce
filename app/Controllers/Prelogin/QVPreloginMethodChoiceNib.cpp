#include "app/Controllers/Prelogin/QVPreloginMethodChoiceNib.h"

#include "app/Controllers/Prelogin/QVExistingAccountViewController.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginChoiceBlockView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVPreloginMethodChoiceNib(
    UINibLoading& loading, const QVPreloginMethodChoiceNames& names) {
    auto view = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 480)));
    view->setBackgroundColor(UIColor::whiteColor());

    auto banner = QVBaseView::makeInNib<QVPreloginAlertView>(loading, CGRectMake(0, 0, 320, 0));
    banner->accessibilityIdentifier = "errorMessageView";
    auto block = loading.make<QVPreloginChoiceBlockView>();
    block->accessibilityIdentifier = names.block;
    auto row = QVBaseView::makeInNib<QVPreloginField>(loading, CGRectMake(0, 0, 320, 64));
    row->accessibilityIdentifier = names.emailField;
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = names.emailTopDivider;
    // In this order: each hangs from the one before it.
    for (const auto& part :
         {std::static_pointer_cast<UIView>(banner), std::static_pointer_cast<UIView>(block),
          std::static_pointer_cast<UIView>(row), divider}) {
        view->addSubview(part);
    }
    QVNibLayout(*view, {{"banner", banner}, {"block", block}, {"row", row}, {"divider", divider}},
                {},
                {"H:|[banner]|", "V:|[banner]", "H:|[block]|", "H:|-(20)-[row]-(20)-|",
                 "H:|-(20)-[divider]-(20)-|", "V:[divider(1)]"});
    auto bannerHeight = QVNibConstraint(*view, banner, NSLayoutAttribute::Height, nullptr,
                                        NSLayoutAttribute::NotAnAttribute, 0);
    // Below the banner's own required top, so it moves the block and not the banner.
    QVNibConstraint(*view, block, NSLayoutAttribute::Top, banner, NSLayoutAttribute::Bottom, 0,
                    999);
    auto rowTop =
        QVNibConstraint(*view, row, NSLayoutAttribute::Top, view, NSLayoutAttribute::Top, 278);
    auto rowHeight = QVNibConstraint(*view, row, NSLayoutAttribute::Height, nullptr,
                                     NSLayoutAttribute::NotAnAttribute, 64);
    QVNibConstraint(*view, divider, NSLayoutAttribute::Bottom, row, NSLayoutAttribute::Top, 0);

    auto facebookButton = loading.make<UIButton>();
    facebookButton->accessibilityIdentifier = names.facebookButton;
    auto title = QVNibWrappingLabel(loading, names.title);
    auto description = QVNibWrappingLabel(loading, names.description);
    auto facebookCaption = QVNibWrappingLabel(loading, names.facebookCaption);
    auto emailCaption = QVNibWrappingLabel(loading, names.emailCaption);
    block->stack(title, 36, 24);
    block->stack(description, 52, 8);
    block->stack(facebookCaption, 20, 20);
    block->stack(facebookButton, 50, 8);
    block->stack(emailCaption, 20, 28);
    block->finishStack(12);

    if (const auto owner = loading.owner<QVPreloginMethodChoiceViewController>()) {
        owner->facebookButton = facebookButton;
        owner->titleLabel = title;
        owner->descriptionLabel = description;
        owner->facebookLabel = facebookCaption;
        owner->emailLabel = emailCaption;
        owner->emailFieldView = row;
        owner->emailTopDividerView = divider;
        owner->blockView = block;
        owner->emailTopConstraint = rowTop;
        owner->emailHeightConstraint = rowHeight;
        owner->errorBanner.view = banner;
        owner->errorBanner.heightConstraint = bannerHeight;
    }
    if (const auto owner = loading.owner<QVExistingAccountViewController>()) {
        owner->layoutHeightConstraints = block->spaceConstraints();
    }
    return {view};
}

std::vector<std::shared_ptr<NSObject>> QVPreloginLandingViewControllerNib(UINibLoading& loading) {
    return QVPreloginMethodChoiceNib(
        loading, {"registerWithFacebookButton", "titleRegisterLabel", "descriptionRegisterLabel",
                  "facebookRegisterLabel", "emailRegisterLabel", "emailAddressFieldView",
                  "topEmailDividerView", "registerView"});
}

std::vector<std::shared_ptr<NSObject>> QVLoginMethodViewControllerNib(UINibLoading& loading) {
    return QVPreloginMethodChoiceNib(
        loading, {"logInWithFacebookButton", "titleLabel", "descriptionLabel", "logInLabel",
                  "logInEmailLabel", "emailFieldView", "emailTopDividerView", "logInView"});
}

std::vector<std::shared_ptr<NSObject>> QVExistingAccountViewControllerNib(UINibLoading& loading) {
    return QVPreloginMethodChoiceNib(
        loading,
        {"loginWithFacebookButton", "welcomeLabel", "descriptionLabel", "facebookLoginLabel",
         "emailLoginLabel", "emailFieldView", "emailTopDividerView", "logInView"});
}
