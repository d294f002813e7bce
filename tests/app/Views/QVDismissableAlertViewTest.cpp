/*
 * Tests for the dismissable alert banner loaded from its nib: its look on waking, and the recorded
 * animations and constraint constants as it slides in and out. The fixture loads a 320 × 44 banner
 * and hides it without animation. It then clears the recorded animations and notes the clock, so
 * each test sees only its own animations, timed from that moment. Tests move the clock forward
 * with advance to drive animation completions.
 */
#include <gmock/gmock.h>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVDismissableAlertView.h"
#include "app/Views/QVNibs.h"
#include "tests/app/Helpers/AnimationTimings.h"
#include "tests/app/Views/InNib.h"
#include "tests/platform/ui/UITestEnvironment.h"

using testing::ElementsAre;

namespace {

using Timing = lumora::test::AnimationTiming;

class QVDismissableAlertViewTest : public UITest {
  protected:
    QVDismissableAlertViewTest() {
        QVRegisterNibs();
        banner = lumora::test::loadInNib<QVDismissableAlertView>(CGRectMake(0, 0, 320, 44));
        banner->setupWithTitle("No internet connection");
        // Starts each test from a hidden banner without recording any animation.
        banner->hide(false);
        UIViewAnimation::clearRecorded();
        start_ = clock().clock().now();
    }

    // Timings are measured from the start time, so the expected values are offsets from that
    // point.
    std::vector<Timing> timings() const { return lumora::test::recordedTimings(start_); }
    CGFloat constant(const std::weak_ptr<NSLayoutConstraint>& constraint) const {
        return constraint.lock()->constant();
    }

    std::shared_ptr<QVDismissableAlertView> banner;
    double start_ = 0;
};

TEST_F(QVDismissableAlertViewTest, WakingFromItsNibItTurnsPinkAndRemembersItsConstants) {
    EXPECT_EQ(banner->containerView.lock()->backgroundColor(), QVStyleHelper::pinkRedColor());
    EXPECT_EQ(banner->originalViewTopConstraint, 0);
    EXPECT_EQ(banner->originalLabelTopConstraint, 12);
    EXPECT_EQ(banner->originalContainerBottomConstraint, 12);
    EXPECT_EQ(banner->alertTitle.lock()->textAlignment(), NSTextAlignment::Center);
}

TEST_F(QVDismissableAlertViewTest, ItSlidesDownThenTheTextDropsInWithASecondBounce) {
    banner->show(true);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(constant(banner->viewTopConstraint), 0);
    EXPECT_EQ(constant(banner->viewBottomConstraint), 0);
    // Showing records two animations at once. The third animation, for the text drop, appears only
    // after the clock is advanced by 0.6 seconds.
    EXPECT_THAT(timings(), ElementsAre(Timing{0.6, 0, {}, {}, 0}, Timing{0.6, 0, 0.65, 0.65, 0}));
    EXPECT_EQ(banner->alertTitle.lock()->alpha(), 1);

    advance(0.6);
    EXPECT_THAT(timings(), ElementsAre(Timing{0.6, 0, {}, {}, 0}, Timing{0.6, 0, 0.65, 0.65, 0},
                                       Timing{0.6, 0.15, 0.45, 0.65, 0.6}));
    EXPECT_EQ(constant(banner->labelTopConstraint), 12);
    EXPECT_EQ(constant(banner->containerBottomConstraint), 12);
    EXPECT_EQ(banner->containerView.lock()->frame(), banner->bounds());
}

TEST_F(QVDismissableAlertViewTest, ItSlidesUpAndAwayThenHides) {
    banner->show(false);
    banner->dismissAlertView(nullptr);
    // Both constants move by the banner's height of 44 points, which takes it fully above its own
    // frame.
    EXPECT_EQ(constant(banner->viewTopConstraint), -44);
    EXPECT_EQ(constant(banner->viewBottomConstraint), 44);
    EXPECT_THAT(timings(), ElementsAre(Timing{0.3, 0, {}, {}, 0}));
    // The banner hides only when the 0.3-second animation finishes: it is still visible at 0.29
    // seconds and hidden at 0.3.
    advance(0.29);
    EXPECT_FALSE(banner->isHidden());
    advance(0.01);
    EXPECT_TRUE(banner->isHidden());
}

// Showing the banner during the out animation stops that animation's completion from hiding it.
TEST_F(QVDismissableAlertViewTest, ABannerShownAgainDuringItsOutAnimationStaysUp) {
    banner->show(false);
    banner->hide(true);
    advance(0.1);
    banner->show(true);
    advance(2);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(constant(banner->viewTopConstraint), 0);
}

TEST_F(QVDismissableAlertViewTest, HidingDuringTheSlideDownStopsTheTextFromDropping) {
    banner->show(true);
    advance(0.3);
    banner->hide(true);
    advance(2);
    EXPECT_TRUE(banner->isHidden());
    // There are only three animations: two from showing and one from hiding. The text-drop
    // animation that would follow the slide-down is never added.
    EXPECT_EQ(timings().size(), 3u);
}

}  // namespace
