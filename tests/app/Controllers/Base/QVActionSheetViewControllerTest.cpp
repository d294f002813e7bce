/*
 * Drives QVActionSheetViewController through its entrance, bounce, dismissal and teardown against
 * a test clock. It checks recorded animation timings, constraint constants and appearance
 * callbacks. Each test has a dashboard in a navigation stack in the normal window, and a
 * ContentScreen that logs appearance and parenting into the shared log. show() presents the sheet
 * in its own window and clears the log, so only later callbacks are compared. Timings are read
 * relative to the fixture's start, so an animation's start value counts the seconds advanced.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/testing/Finger.h"
#include "tests/app/Controllers/Base/RecordingScreen.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Helpers/AnimationTimings.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

using lumora::test::Log;
using lumora::test::RecordingScreen;
using testing::ElementsAre;

namespace {

using lumora::test::ScreenTest;

// A content screen that also notes when it is moved in and out of a parent.
class ContentScreen : public RecordingScreen {
  public:
    using RecordingScreen::RecordingScreen;
    // Nil moves are logged apart from real ones, so a test can check the content is detached from
    // the sheet, not only attached.
    void willMoveToParentViewController(UIViewController* parent) override {
        note(parent ? "willMove" : "willMove nil");
    }
    void didMoveToParentViewController(UIViewController* parent) override {
        note(parent ? "didMove" : "didMove nil");
    }
    // Returns true so a test can check that the sheet's own status-bar preference follows its
    // content.
    bool prefersStatusBarHidden() const override { return true; }
};

using Timing = lumora::test::AnimationTiming;

class QVActionSheetViewControllerTest : public ScreenTest {
  protected:
    QVActionSheetViewControllerTest() {
        // Captured before anything is presented, so recorded start times are offsets from this
        // moment.
        start_ = clock().clock().now();
        dashboard = std::make_shared<RecordingScreen>("dashboard", log);
        QVWindowHelper::sharedInstance()->addNormalViewController(
            std::make_shared<QVNavigationViewController>(dashboard), false);
        content = std::make_shared<ContentScreen>("content", log);
        sheet = std::make_shared<QVActionSheetViewController>(content);
    }

    void show() {
        QVWindowHelper::sharedInstance()->addActionSheetViewController(sheet, true);
        // Cleared after presenting, so the log only holds callbacks from the actions under test.
        log.clear();
    }

    // The animations recorded since the `from`th, relative to the test's start.
    std::vector<Timing> timings(std::size_t from = 0) const {
        // The from argument skips entries already checked: timings(2) returns only the animations
        // after the first two.
        return lumora::test::recordedTimings(start_, from);
    }

    bool sheetIsUp() const {
        const auto key = UIApplication::sharedApplication().keyWindow();
        // The sheet counts as up only while it is the root of the key window; after teardown
        // another window is key.
        return key && key->rootViewController() == sheet;
    }

    static CGFloat screenHeight() { return UIScreen::mainScreen()->bounds().size.height; }

    Log log;
    std::shared_ptr<RecordingScreen> dashboard;
    std::shared_ptr<ContentScreen> content;
    std::shared_ptr<QVActionSheetViewController> sheet;

  private:
    double start_ = 0;
};

TEST_F(QVActionSheetViewControllerTest, TheSheetFadesInSlidesIntoPlaceAndThenBounces) {
    show();
    const auto entry = sheet->viewEntryAnimationConstraint.lock();
    const auto bounce = sheet->bounceAnimationConstraint.lock();
    ASSERT_TRUE(entry && bounce);
    EXPECT_EQ(bounce->firstAttribute(), NSLayoutAttribute::Bottom);
    // Two 0.3 s animations start at 0: the fade with no delay, and the slide delayed 0.15 s.
    EXPECT_THAT(timings(), ElementsAre(Timing{0.3, 0, {}, {}, 0}, Timing{0.3, 0.15, {}, {}, 0}));
    // Values read right after starting are already the targets, while the bounce is still offset
    // by 50.
    EXPECT_EQ(sheet->view()->alpha(), 1);
    EXPECT_EQ(entry->constant(), 0);
    EXPECT_EQ(bounce->constant(), 50);

    // At 0.44 s the slide (0.15 + 0.3 = 0.45) has not ended, so no bounce has been recorded.
    advance(0.44);
    EXPECT_EQ(timings().size(), 2u);
    advance(0.01);
    // The bounce starts at exactly 0.45 s, as the slide finishes, and brings the bounce constant
    // to 0.
    EXPECT_THAT(timings(2), ElementsAre(Timing{0.3, 0, 0.65, 0.65, 0.45}));
    EXPECT_EQ(bounce->constant(), 0);
    // In place: the body's bottom is the screen's.
    EXPECT_EQ(CGRectGetMaxY(sheet->contentView.lock()->frame()), screenHeight());
}

TEST_F(QVActionSheetViewControllerTest, TheInCompletionRunsOnceTheBounceHasSettled) {
    show();
    advance(1);
    bool completed = false;
    // Clears the first entrance's animations so the second entrance's timings stand alone.
    UIViewAnimation::clearRecorded();
    sheet->animateInWithCompletion([&] { completed = true; });
    EXPECT_EQ(sheet->view()->alpha(), 1);
    // With the same timings, the completion comes at 0.15 + 0.3 + 0.3 = 0.75 s: not at 0.74, but
    // at 0.75.
    advance(0.74);
    EXPECT_FALSE(completed);
    advance(0.01);
    EXPECT_TRUE(completed);
}

TEST_F(QVActionSheetViewControllerTest, DismissingSlidesOffThenFadesThenTearsDown) {
    show();
    advance(1);
    UIViewAnimation::clearRecorded();
    const std::weak_ptr<QVActionSheetViewController> weakSheet = sheet;
    const auto entry = sheet->viewEntryAnimationConstraint.lock();

    sheet->dismiss();
    // The test drops its own reference; weakSheet shows the sheet lives on until teardown and is
    // freed after it.
    sheet.reset();
    // The slide-off starts at 1 s, waits 0.15 s and takes 0.3 s. It moves the entry constant up by
    // one screen height.
    EXPECT_THAT(timings(), ElementsAre(Timing{0.3, 0.15, {}, {}, 1}));
    EXPECT_EQ(entry->constant(), -screenHeight());

    advance(0.45);
    // At 1.45 s the slide has ended and the 0.3 s fade starts; the sheet's window is still there
    // and no callbacks have come yet.
    EXPECT_THAT(timings(1), ElementsAre(Timing{0.3, 0, {}, {}, 1.45}));
    EXPECT_EQ(weakSheet.lock()->view()->alpha(), 0);
    EXPECT_EQ(QVWindowHelper::sharedInstance()->windows().size(), 2u);
    EXPECT_TRUE(log.empty());

    advance(0.3);
    // Teardown at 1.75 s detaches the content in this order, then hands appearance back to the
    // dashboard.
    EXPECT_THAT(log,
                ElementsAre("content willMove nil", "content willDisappear", "content didDisappear",
                            "content didMove nil", "dashboard willAppear", "dashboard didAppear"));
    EXPECT_EQ(content->parentViewController(), nullptr);
    EXPECT_EQ(QVWindowHelper::sharedInstance()->windows().size(), 1u);
    EXPECT_TRUE(weakSheet.expired());
}

TEST_F(QVActionSheetViewControllerTest, ASecondDismissalDuringTheOutAnimationDoesNothing) {
    show();
    advance(1);
    UIViewAnimation::clearRecorded();
    sheet->dismiss();
    // 0.2 s in, the slide-off is still running when the repeated dismissals arrive.
    advance(0.2);
    sheet->dismissAction(nullptr);
    sheet->dismiss();
    advance(1);
    // Still only the slide and the fade: the extra calls started no animations, and the log shows
    // a single teardown.
    EXPECT_EQ(timings().size(), 2u);
    EXPECT_THAT(log,
                ElementsAre("content willMove nil", "content willDisappear", "content didDisappear",
                            "content didMove nil", "dashboard willAppear", "dashboard didAppear"));
}

TEST_F(QVActionSheetViewControllerTest, TheContentIsAChildPinnedInsideTheBody) {
    show();
    advance(1);
    EXPECT_EQ(content->parentViewController(), sheet);
    const auto body = sheet->contentView.lock();
    EXPECT_EQ(content->view()->superview(), body.get());
    // The content's frame equals the body's bounds, so the content fills the body exactly.
    EXPECT_EQ(content->view()->frame(), body->bounds());
    EXPECT_TRUE(sheet->prefersStatusBarHidden());
    EXPECT_TRUE(sheetIsUp());
}

TEST_F(QVActionSheetViewControllerTest, TappingTheDimmedBackgroundClosesTheSheet) {
    show();
    advance(1);
    // Point (20,20) lies on the dimmed area above the body, where a tap dismisses the sheet.
    EXPECT_EQ(Finger::tapAtPoint({20, 20}), TapOutcome::Delivered);
    advance(1);
    EXPECT_FALSE(sheetIsUp());
    EXPECT_EQ(QVWindowHelper::sharedInstance()->windows().size(), 1u);
}

struct Placement {
    const char* device;
    DeviceProfile profile;
    double share;
};

class QVActionSheetPlacementTest : public QVActionSheetViewControllerTest,
                                   public testing::WithParamInterface<Placement> {};

TEST_P(QVActionSheetPlacementTest, OnPhonesTheSheetStartsAShareOfTheScreenDown) {
    DeviceProfileScope device(GetParam().profile);
    show();
    advance(1);
    const auto top = sheet->topPositionConstraint.lock();
    ASSERT_TRUE(top);
    // For example, share 0.25 on a 640-point-tall screen puts the body's top at 160.
    EXPECT_DOUBLE_EQ(top->constant(), screenHeight() * GetParam().share);
    EXPECT_DOUBLE_EQ(sheet->contentView.lock()->frame().origin.y,
                     screenHeight() * GetParam().share);
}

INSTANTIATE_TEST_SUITE_P(Phones, QVActionSheetPlacementTest,
                         testing::Values(Placement{"small", smallPhone(), 0.2},
                                         Placement{"regular", regularPhone(), 0.25},
                                         Placement{"large", largePhone(), 0.25}),
                         [](const auto& info) { return std::string(info.param.device); });

TEST_F(QVActionSheetViewControllerTest, OnPadsTheCardIsCentredAndStillBounces) {
    DeviceProfileScope device(tablet());
    // Recreated inside the tablet scope so that its construction sees the tablet profile.
    sheet = std::make_shared<QVActionSheetViewController>(content);
    show();
    // Tablets get no top constraint; the card is centred instead, as checked below.
    EXPECT_EQ(sheet->topPositionConstraint.lock(), nullptr);
    const auto bounce = sheet->bounceAnimationConstraint.lock();
    ASSERT_TRUE(bounce);
    EXPECT_EQ(bounce->constant(), 50);
    advance(1);
    EXPECT_EQ(bounce->constant(), 0);
    const auto body = sheet->contentView.lock();
    const CGRect frame = body->convertRectToView(body->bounds(), nullptr);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    EXPECT_DOUBLE_EQ(CGRectGetMidX(frame), CGRectGetMidX(screen));
    EXPECT_DOUBLE_EQ(CGRectGetMidY(frame), CGRectGetMidY(screen));
}

}  // namespace
