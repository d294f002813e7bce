/*
 * Drives the notification prompt's card. viewDidLoad dims the backdrop, styles the text and
 * button, and parks the card one screen height below centre. viewDidAppear animates the centre
 * constraint back to zero, so the card springs up into view. The OK tap records acceptance once,
 * asks the app delegate for push registration, then slides the card down and dismisses without
 * animation. Every layout change goes through the weak constraint outlets that the nib fills.
 */
#include "app/Controllers/Dashboard/QVNotificationAlertViewController.h"

#include <utility>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/SupportingFiles/QVAppDelegate.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "shared/Helpers/QVUserDefaultsHelper.h"

namespace {

CGFloat screenHeight() {
    return UIScreen::mainScreen()->bounds().size.height;
}

// A constraint whose owner is gone is skipped rather than failing; each layout change in this file
// goes through here.
void setConstant(const std::weak_ptr<NSLayoutConstraint>& constraint, CGFloat constant) {
    if (const auto strong = constraint.lock()) {
        strong->setConstant(constant);
    }
}

}  // namespace

void QVNotificationAlertViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    if (const auto label = descriptionLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::Body, NSLocalizedString("QVDashboard.Notifications.Description")));
        label->setTextAlignment(NSTextAlignment::Center);
    }
    if (const auto button = okButton.lock()) {
        button->setTitle(NSLocalizedString("QVDashboard.Notifications.Button.OK"),
                         UIControlStateNormal);
        QVStyleHelper::applyPrimaryTwoButtonStyleToButton(*button);
    }
    // Offsetting the centre by a full screen height puts the whole card below the bottom edge. For
    // example, on a 667-point-tall screen its centre lands 667 points under the middle, so the
    // first frame shows only the dimming.
    setConstant(innerViewCenterYConstraint, screenHeight());
    // Small phones shrink the picture and tighten the gaps so the card fits: 260 to 220 wide, 16
    // to 6 above the text, and 24 to 12 above the button.
    if (isPhone() && QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        setConstant(notificationImageViewWidthConstraint, 220);
        setConstant(descriptionLabelTopConstraint, 6);
        setConstant(okButtonTopConstraint, 12);
    }
}

void QVNotificationAlertViewController::viewDidAppear(bool animated) {
    QVBaseViewController::viewDidAppear(animated);
    // The card rises from where it was laid out: off screen, below it.
    view()->layoutIfNeeded();
    setConstant(innerViewCenterYConstraint, 0);
    // A 0.3-second spring with no delay; the block lays the view out again, so the centre change
    // is what animates.
    UIView::animate(
        0.3, 0, 0.65, 0.65, UIViewAnimationOptionNone, [this] { view()->layoutIfNeeded(); },
        nullptr);
}

void QVNotificationAlertViewController::okButtonTapped(UIButton* /*sender*/) {
    // A second tap during the exit slide returns here, so the defaults and push registration run
    // only once per prompt.
    if (answered_) {
        return;
    }
    answered_ = true;
    // The flag means the viewer accepted this prompt, whatever the system's own answer is.
    QVUserDefaultsHelper::setNotificationsAreEnabled(true);
    if (const auto delegate = appDelegate()) {
        delegate->setupPushNotifications();
    }
    QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications(true);
    // The completion holds the prompt weakly, so if the prompt is already gone when the slide
    // ends, nothing is dismissed.
    _animateViewOutWithCompletionBlock(weakly(sharedAs<QVNotificationAlertViewController>(),
                                              [](QVNotificationAlertViewController& prompt) {
                                                  // Not animated, because the card has already slid
                                                  // out of sight.
                                                  prompt.dismissViewControllerAnimated(false);
                                              }));
}

void QVNotificationAlertViewController::_animateViewOutWithCompletionBlock(
    std::function<void()> completion) {
    // Reverses viewDidAppear: the centre goes back down by a screen height. The completion runs
    // whether or not the animation finished.
    setConstant(innerViewCenterYConstraint, screenHeight());
    UIView::animate(
        0.3, [this] { view()->layoutIfNeeded(); },
        [completion = std::move(completion)](bool /*finished*/) { completion(); });
}
