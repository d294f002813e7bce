/*
 * Builds the prompt in code on load: a dimmed root holding a card 190 points high, inset 24 points
 * from each side and centred vertically. The card holds the description label and the OK button,
 * and the local views are then stored in the weak outlets. OK writes both notification flags and
 * then dismisses without animation.
 */
#include "app/Controllers/Base/QVNotificationAlertViewController.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shared/Helpers/QVUserDefaultsHelper.h"

void QVNotificationAlertViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(QVStyleHelper::overlayAlertBlackColor());
    auto card = std::make_shared<UIView>();
    card->accessibilityIdentifier = "notificationPrompt";
    card->setBackgroundColor(QVStyleHelper::charcoalBlackColor());
    card->layer()->cornerRadius = 6;
    auto text = std::make_shared<UILabel>();
    text->numberOfLines = 0;
    text->setTextAlignment(NSTextAlignment::Center);
    text->setAttributedText(QVStyleHelper::applyTextStyle(
        9, NSLocalizedString("QVDashboard.Notifications.Description")));
    auto ok = std::make_shared<UIButton>();
    ok->accessibilityIdentifier = "okButton";
    ok->setTitle(NSLocalizedString("QVDashboard.Notifications.Button.OK"), UIControlStateNormal);
    QVStyleHelper::applyPrimaryOneButtonStyleToButton(*ok);
    // The controller itself is the button's target.
    ok->addTarget(sharedAs<QVNotificationAlertViewController>(),
                  &QVNotificationAlertViewController::okAction, UIControlEventTouchUpInside);
    QVNibLayout(root, {{"card", card}}, {}, {"H:|-(24)-[card]-(24)-|", "V:[card(190)]"});
    QVNibCentre(root, card, NSLayoutAttribute::CenterY);
    // Inside the 190-point card the text takes 70 points, starting 24 from the top, and OK takes
    // 46 points, ending 24 from the bottom, leaving 26 points between them.
    QVNibLayout(*card, {{"text", text}, {"ok", ok}}, {},
                {"H:|-(20)-[text]-(20)-|", "V:|-(24)-[text(70)]", "H:|-(20)-[ok]-(20)-|",
                 "V:[ok(46)]-(24)-|"});
    innerView = card;
    descriptionLabel = text;
    okButton = ok;
}

void QVNotificationAlertViewController::okAction() {
    // Both flags are written before the dismissal.
    QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications(true);
    QVUserDefaultsHelper::setNotificationsAreEnabled(true);
    dismissViewControllerAnimated(false);
}
