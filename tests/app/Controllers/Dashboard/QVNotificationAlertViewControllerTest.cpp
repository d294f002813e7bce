/*
 * Checks the notification prompt that the dashboard presents. Its card is first laid out a full
 * screen height below centre and springs to the middle once presented. Tapping OK stores the
 * user's answer, registers for badge, sound and alert notifications, and dismisses the prompt
 * after the card's 0.3 second slide. On small phones the picture and spacings are smaller. Each
 * test shows a fresh dashboard as root, presents the prompt through present(), and reads only the
 * animation timings recorded from that moment on.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Dashboard/QVNotificationAlertViewController.h"
#include "app/SupportingFiles/QVAppDelegate.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "shared/Helpers/QVUserDefaultsHelper.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Helpers/AnimationTimings.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

using Timing = lumora::test::AnimationTiming;
using testing::ElementsAre;

namespace {

using lumora::test::ScreenTest;

class QVNotificationAlertViewControllerTest : public ScreenTest {
  protected:
    QVNotificationAlertViewControllerTest() {
        // Every test starts with a new app delegate on the shared application, installed before
        // the dashboard becomes the window's root.
        UIApplication::sharedApplication().setDelegate(std::make_shared<QVAppDelegate>());
        showAsRoot(dashboard);
    }

    // As the dashboard shows it: presented without animation.
    void present() {
        dashboard->presentViewController(prompt, false);
        // advance(0) lets the presentation run its first step so the appear animation gets
        // recorded. start_ is read afterwards, and timings() passes it to recordedTimings.
        advance(0);
        start_ = clock().clock().now();
    }
    std::vector<Timing> timings() const { return lumora::test::recordedTimings(start_); }
    // The card's vertical offset from centre. It equals the screen height before presentation and
    // is 0 once the prompt is shown.
    CGFloat centreOffset() const { return prompt->innerViewCenterYConstraint.lock()->constant(); }
    void tapOK() {
        prompt->okButton.lock()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }

    std::shared_ptr<QVBaseViewController> dashboard = std::make_shared<QVBaseViewController>();
    std::shared_ptr<QVNotificationAlertViewController> prompt =
        std::make_shared<QVNotificationAlertViewController>();
    // The clock time at the end of present(); it stays 0 until present() runs.
    double start_ = 0;
};

TEST_F(QVNotificationAlertViewControllerTest, TheCardSpringsUpIntoTheMiddleOnceShown) {
    prompt->view();
    EXPECT_EQ(centreOffset(), UIScreen::mainScreen()->bounds().size.height);
    EXPECT_EQ(prompt->descriptionLabel.lock()->text(),
              NSLocalizedString("QVDashboard.Notifications.Description"));
    EXPECT_EQ(prompt->okButton.lock()->titleForState(UIControlStateNormal),
              NSLocalizedString("QVDashboard.Notifications.Button.OK"));
    // Drops the animations recorded while the view loaded, so only the presentation's animations
    // are checked.
    UIViewAnimation::clearRecorded();
    present();
    EXPECT_EQ(centreOffset(), 0);
    ASSERT_FALSE(timings().empty());
    EXPECT_EQ(timings().back(), (Timing{0.3, 0, 0.65, 0.65, 0}));
    const auto card = prompt->innerView.lock();
    // The model frame is already centred when this runs, while the presentation layer below is
    // still at its start.
    EXPECT_DOUBLE_EQ(CGRectGetMidY(card->frame()), CGRectGetMidY(prompt->view()->bounds()));
    // It rises whole from below the screen, where it was laid out first.
    const auto drawn = card->layer()->presentation();
    EXPECT_GE(drawn.position.y - drawn.bounds.size.height / 2,
              UIScreen::mainScreen()->bounds().size.height);
    // The card keeps its size while rising; only its position animates.
    EXPECT_EQ(drawn.bounds.size, card->bounds().size);
}

TEST_F(QVNotificationAlertViewControllerTest, OKRecordsTheAnswerAsksForPushThenTheCardGoes) {
    present();
    // Clears the appear animation so that the single recorded timing belongs to the slide-away.
    UIViewAnimation::clearRecorded();
    tapOK();
    EXPECT_TRUE(QVUserDefaultsHelper::notificationsAreEnabled());
    EXPECT_TRUE(QVUserDefaultsHelper::hasBeenAskedToEnableNotifications());
    const auto& application = UIApplication::sharedApplication();
    ASSERT_TRUE(application.userNotificationSettings());
    EXPECT_EQ(application.userNotificationSettings()->types, UIUserNotificationTypeBadge |
                                                                 UIUserNotificationTypeSound |
                                                                 UIUserNotificationTypeAlert);
    EXPECT_TRUE(application.isRegisteredForRemoteNotifications());
    // Still up while the card slides away.
    EXPECT_THAT(timings(), ElementsAre(Timing{0.3, 0, {}, {}, 0}));
    EXPECT_EQ(dashboard->presentedViewController(), prompt);
    tapOK();
    // A second tap while the card is leaving adds no animation, so the count stays at 1.
    EXPECT_EQ(timings().size(), 1u);
    // 0.3 seconds ends the slide. The extra advance(0) lets the dismissal complete before
    // presentedViewController is read.
    advance(0.3);
    advance(0);
    EXPECT_EQ(dashboard->presentedViewController(), nullptr);
}

TEST_F(QVNotificationAlertViewControllerTest, OnSmallPhonesThePictureAndSpacingsShrink) {
    DeviceProfileScope device(smallPhone());
    // The view must load inside the device scope so its constraints take the small-phone values.
    prompt->view();
    EXPECT_EQ(prompt->notificationImageViewWidthConstraint.lock()->constant(), 220);
    EXPECT_EQ(prompt->descriptionLabelTopConstraint.lock()->constant(), 6);
    EXPECT_EQ(prompt->okButtonTopConstraint.lock()->constant(), 12);
}

}  // namespace
