/*
 * Specialises the method-choice step for an address already in use. It supplies the localized
 * texts, the analytics page, the e-mail log-in navigation and a measured block height, and it
 * tightens the layout on small screens.
 */
#include "app/Controllers/Prelogin/QVExistingAccountViewController.h"

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "platform/ui/NSLayoutConstraint.h"

void QVExistingAccountViewController::viewDidLoad() {
    QVPreloginMethodChoiceViewController::viewDidLoad();
    // On small screens the e-mail top space drops to 1 and each listed height is halved, so 24
    // becomes 12.
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        _setEmailTopSpace(1);
        for (const auto& constraint : layoutHeightConstraints) {
            constraint->setConstant(constraint->constant() * 0.5);
        }
    }
}

QVPreloginMethodChoiceViewController::Texts QVExistingAccountViewController::texts() const {
    return {"QVPrelogin.ExistingAccount.Title", "QVPrelogin.ExistingAccount.Description",
            "QVPrelogin.ExistingAccount.LogIn.Facebook", "QVPrelogin.ExistingAccount.LogIn.Email"};
}

CGFloat QVExistingAccountViewController::blockHeight() {
    const auto block = blockView.lock();
    // With the block gone, the height is 0.
    if (!block) {
        return 0;
    }
    // Laying out the view and block first makes the frame read below current rather than stale.
    view()->layoutIfNeeded();
    block->layoutIfNeeded();
    const CGFloat height = block->frame().size.height;
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    return height;
}

void QVExistingAccountViewController::navigateToEmailStep() {
    if (const auto navigation = preloginNavigationController()) {
        // Opens the e-mail log-in step without animation.
        navigation->navigateToEmailLoginWithAnimation(false);
    }
}
