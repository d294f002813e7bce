/*
 * Fills the nib's outlets from the strings given at construction once the view loads, and closes
 * through the window helper. With no secondary text the secondary button is removed from its
 * superview, which also takes it out of the card's height computed in the nib.
 */
#include "app/Controllers/Base/QVAlertViewController.h"

#include <utility>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVWindowHelper.h"

QVAlertViewController::QVAlertViewController(std::string message, std::string primaryButtonText,
                                             std::optional<std::string> secondaryButtonText,
                                             std::function<void()> action)
    : message(std::move(message)),
      primaryButtonText(std::move(primaryButtonText)),
      secondaryButtonText(std::move(secondaryButtonText)),
      action(std::move(action)) {}

void QVAlertViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(QVStyleHelper::overlayAlertBlackColor());
    // Each outlet is weak and checked, so one that is missing is skipped.
    if (const auto label = descriptionLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::Body, message));
        label->setTextAlignment(NSTextAlignment::Center);
    }
    if (const auto primary = primaryButton.lock()) {
        QVStyleHelper::applyPrimaryTwoButtonStyleToButton(*primary);
        primary->setTitle(primaryButtonText, UIControlStateNormal);
    }
    if (const auto secondary = secondaryButton.lock()) {
        QVStyleHelper::applySecondaryButtonStyleToButton(*secondary);
        if (secondaryButtonText) {
            secondary->setTitle(secondaryButtonText, UIControlStateNormal);
        } else {
            secondary->removeFromSuperview();
        }
    }
}

// The action runs before the close, while the alert is still in its window.
void QVAlertViewController::didClickPrimaryButton(UIButton* /*sender*/) {
    // Held through the action, which may show or close other windows.
    const auto self = sharedAs<QVAlertViewController>();
    if (action) {
        action();
    }
    _close();
}

// Closes without running the action.
void QVAlertViewController::didClickSecondaryButton(UIButton* /*sender*/) {
    _close();
}

// Both buttons close through here, removing this screen's window via the shared helper.
void QVAlertViewController::_close() {
    QVWindowHelper::sharedInstance()->removeViewController(this, false);
}
