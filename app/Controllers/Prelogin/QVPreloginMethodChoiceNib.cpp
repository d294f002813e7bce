/*
 * Builds a method-choice step's view in code. One content view holds the error banner, the block
 * of labels and social button, the e-mail row and a divider above the row, tied by visual-format
 * constraints and single constraints. The block stacks its labels and button. Then the parts are
 * handed to the loading owner: outlets and the banner when it is a method-choice step, the block's
 * space constraints when it is the existing-account step. The three wrappers differ only in the
 * accessibility identifiers they pass.
 */
#include "app/Controllers/Prelogin/QVPreloginMethodChoiceNib.h"

#include "app/Controllers/Prelogin/QVExistingAccountViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNib.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginChoiceBlockView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVPreloginMethodChoiceNib(
    UINibLoading& loading, const QVPreloginMethodChoiceNames& names) {
    auto view = QVPreloginNibContentView(loading, 480);

    const QVPreloginNibBanner banner(loading, *view, "errorMessageView");
    auto block = loading.make<QVPreloginChoiceBlockView>();
    block->accessibilityIdentifier = names.block;
    auto row = QVPreloginNibField(loading, names.emailField);
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = names.emailTopDivider;
    // In this order: each hangs from the one before it.
    for (const auto& part :
         {std::static_pointer_cast<UIView>(banner.view), std::static_pointer_cast<UIView>(block),
          std::static_pointer_cast<UIView>(row), divider}) {
        view->addSubview(part);
    }
    // Banner and block span the full width, with the banner pinned to the top. The row and divider
    // sit 20 pt in from each side, and the divider is 1 pt high.
    QVNibLayout(*view,
                {{"banner", banner.view}, {"block", block}, {"row", row}, {"divider", divider}}, {},
                {"H:|[banner]|", "V:|[banner]", "H:|[block]|", "H:|-(20)-[row]-(20)-|",
                 "H:|-(20)-[divider]-(20)-|", "V:[divider(1)]"});
    // Below the banner's own required top, so it moves the block and not the banner.
    QVNibConstraint(*view, block, NSLayoutAttribute::Top, banner.view, NSLayoutAttribute::Bottom, 0,
                    999);
    // The row hangs from the view's top by 278 until the step, which keeps this as
    // `emailTopConstraint`, sets it to the block's height or to 0.
    auto rowTop =
        QVNibConstraint(*view, row, NSLayoutAttribute::Top, view, NSLayoutAttribute::Top, 278);
    // Kept as `emailHeightConstraint`, which the step sets to 55 on small screens.
    auto rowHeight = QVPreloginNibRowHeight(*view, row);
    // The divider's bottom meets the row's top, so the divider moves whenever the row slides.
    QVNibConstraint(*view, divider, NSLayoutAttribute::Bottom, row, NSLayoutAttribute::Top, 0);

    auto facebookButton = loading.make<UIButton>();
    facebookButton->accessibilityIdentifier = names.facebookButton;
    auto title = QVNibWrappingLabel(loading, names.title);
    auto description = QVNibWrappingLabel(loading, names.description);
    auto facebookCaption = QVNibWrappingLabel(loading, names.facebookCaption);
    auto emailCaption = QVNibWrappingLabel(loading, names.emailCaption);
    // Title, description, social caption, button and e-mail caption go into the block in this
    // order; `finishStack` closes the stack.
    block->stack(title, 36, 24);
    block->stack(description, 52, 8);
    block->stack(facebookCaption, 20, 20);
    block->stack(facebookButton, 50, 8);
    block->stack(emailCaption, 20, 28);
    block->finishStack(12);

    // Outlets are set only when the loading owner is a method-choice step; for any other owner the
    // view is built but nothing is connected.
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
        // The banner helper hands its view and height constraint to the step's `errorBanner`.
        banner.connect(owner->errorBanner);
    }
    if (const auto owner = loading.owner<QVExistingAccountViewController>()) {
        // The existing-account step also receives the block's spacing constraints.
        owner->layoutHeightConstraints = block->spaceConstraints();
    }
    // One top-level object: the content view.
    return {view};
}

std::vector<std::shared_ptr<NSObject>> QVPreloginLandingViewControllerNib(UINibLoading& loading) {
    // Names in the struct's order: social button, title, description, social caption, e-mail
    // caption, e-mail row, divider, block.
    return QVPreloginMethodChoiceNib(
        loading, {"registerWithFacebookButton", "titleRegisterLabel", "descriptionRegisterLabel",
                  "facebookRegisterLabel", "emailRegisterLabel", "emailAddressFieldView",
                  "topEmailDividerView", "registerView"});
}

std::vector<std::shared_ptr<NSObject>> QVLoginMethodViewControllerNib(UINibLoading& loading) {
    // Same builder with the log-in landing's identifiers.
    return QVPreloginMethodChoiceNib(
        loading, {"logInWithFacebookButton", "titleLabel", "descriptionLabel", "logInLabel",
                  "logInEmailLabel", "emailFieldView", "emailTopDividerView", "logInView"});
}

std::vector<std::shared_ptr<NSObject>> QVExistingAccountViewControllerNib(UINibLoading& loading) {
    // Same builder with the existing-account step's identifiers.
    return QVPreloginMethodChoiceNib(
        loading,
        {"loginWithFacebookButton", "welcomeLabel", "descriptionLabel", "facebookLoginLabel",
         "emailLoginLabel", "emailFieldView", "emailTopDividerView", "logInView"});
}
