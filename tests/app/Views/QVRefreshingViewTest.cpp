/*
 * Tests the refreshing bar alone, 320 points wide. A pull moves the loading bar's inner edges in
 * from the middle by the pull's magnitude, never below zero. Releasing after kPullDistance
 * triggers a repeating one-second sweep that swaps the band colours each cycle. refreshComplete
 * returns to idle, and the bar collapses in half a second once the running cycle ends. pullTo
 * mimics the owners: it stretches, marks the state Possible past the threshold, then calls
 * refreshIfRequired.
 */
#include <gmock/gmock.h>

#include <limits>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibs.h"
#include "app/Views/QVPullToRefresh.h"
#include "app/Views/QVRefreshingView.h"
#include "platform/foundation/NSBundle.h"
#include "tests/app/Views/InNib.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

constexpr CGFloat barWidth = 320;

class QVRefreshingViewTest : public UITest {
  protected:
    QVRefreshingViewTest() {
        QVRegisterNibs();
        refreshing = lumora::test::loadInNib<QVRefreshingView>(CGRectMake(0, 0, barWidth, 60));
        refreshing->layoutIfNeeded();
        bar = refreshing->loadingBarView.lock();
        // Cleared after loading, so counts by duration cover only the test's own animations.
        UIViewAnimation::clearRecorded();
    }

    CGFloat inner() const { return bar->innerLeftConstraint.lock()->constant(); }
    CGFloat outerWidth() const { return bar->outerRightView.lock()->frame().size.width; }
    // The sweep cycles and collapses recorded so far.
    std::size_t animationsOf(double duration) const {
        std::size_t count = 0;
        for (const auto& record : UIViewAnimation::recorded()) {
            count += record.duration == duration;
        }
        return count;
    }
    // Drags the content to `y` and releases it there, as the owners drive the view.
    void pullTo(CGFloat y) {
        refreshing->stretchBarByOffset({0, y});
        if (y <= -QVPullToRefresh::kPullDistance) {
            refreshing->setRefreshState(QVRefreshState::Possible);
        }
        refreshing->refreshIfRequired();
    }

    std::shared_ptr<QVRefreshingView> refreshing;
    std::shared_ptr<QVLoadingBarView> bar;
};

TEST_F(QVRefreshingViewTest, ItWakesIdleOnBlackWithThePullText) {
    EXPECT_EQ(refreshing->refreshState(), QVRefreshState::Idle);
    EXPECT_EQ(refreshing->backgroundColor(), QVStyleHelper::blackColor());
    EXPECT_EQ(refreshing->refreshLabel.lock()->text(),
              NSLocalizedString("QVDashboard.PullToRefresh"));
}

TEST_F(QVRefreshingViewTest, AShortPullStretchesTheBarWithoutArmingTheRefresh) {
    pullTo(-30);
    // 320 / 2 - 30 = 130: the inner edge moves in by the 30-point pull. Below kPullDistance the
    // state stays Idle and the bar does not sweep.
    EXPECT_EQ(inner(), barWidth / 2 - 30);
    EXPECT_EQ(bar->backgroundColor(), QVStyleHelper::pinkRedColor());
    EXPECT_EQ(refreshing->refreshState(), QVRefreshState::Idle);
    EXPECT_FALSE(bar->animating());
    EXPECT_EQ(refreshing->currentOffset, CGPointMake(0, -30));
}

TEST_F(QVRefreshingViewTest, APullAndItsMirrorGiveTheSameBarWhichNeverGoesBelowZero) {
    struct Case {
        CGFloat y;
        CGFloat inner;
    };
    for (const Case& c :
         {Case{-40, barWidth / 2 - 40}, Case{40, barWidth / 2 - 40}, Case{-40.9, barWidth / 2 - 40},
          Case{-400, 0}, Case{-1e12, 0}, Case{std::numeric_limits<CGFloat>::lowest(), 0}}) {
        refreshing->stretchBarByOffset({0, c.y});
        EXPECT_EQ(inner(), c.inner) << c.y;
        EXPECT_EQ(bar->innerRightConstraint.lock()->constant(), c.inner) << c.y;
    }
}

TEST_F(QVRefreshingViewTest, ReleasingPastTheThresholdStartsTheSweepOnce) {
    // With nothing armed, refreshIfRequired starts nothing.
    refreshing->refreshIfRequired();
    EXPECT_FALSE(bar->animating());
    pullTo(-60);
    EXPECT_EQ(refreshing->refreshState(), QVRefreshState::Triggered);
    EXPECT_TRUE(bar->animating());
    // A second call while Triggered adds no further sweep.
    refreshing->refreshIfRequired();
    EXPECT_EQ(animationsOf(1.0), 1u);
    // Stretching is ignored while the bar sweeps.
    refreshing->stretchBarByOffset({0, -10});
    EXPECT_EQ(inner(), 0);
    EXPECT_EQ(refreshing->animateBarIsRefreshing(true), 4);
    EXPECT_EQ(refreshing->animateBarIsRefreshing(false), 0);
}

TEST_F(QVRefreshingViewTest, AReloadWithoutAPullMakesRoomForTheBarAtOnce) {
    // A zero offset marked Possible is a refresh from code rather than a pull; the bar makes room
    // with one 0.25 s animation.
    refreshing->stretchBarByOffset({0, 0});
    refreshing->setRefreshState(QVRefreshState::Possible);
    refreshing->refreshIfRequired();
    EXPECT_TRUE(bar->animating());
    EXPECT_EQ(animationsOf(0.25), 1u);
}

TEST_F(QVRefreshingViewTest, EachCycleSwapsTheBandColoursAndTheBarCollapsesAfterTheLast) {
    pullTo(-60);
    const auto outer = bar->outerLeftView.lock();
    const auto innerBand = bar->innerLeftView.lock();
    // Painting the outer band pink before the first cycle ends exposes the swap. After 1 s the
    // inner band carries pink, the outer one is black and a quarter of the width (80 points), and
    // the second cycle has begun.
    outer->setBackgroundColor(QVStyleHelper::pinkRedColor());
    advance(1);
    EXPECT_EQ(innerBand->backgroundColor(), QVStyleHelper::pinkRedColor());
    EXPECT_EQ(outer->backgroundColor(), QVStyleHelper::blackColor());
    EXPECT_EQ(outerWidth(), barWidth / 4);
    EXPECT_EQ(animationsOf(1.0), 2u);

    // Completing at 1.4 s goes idle with a clear bar at once. The collapse waits until the running
    // cycle ends at 2.0 s, and no third cycle starts.
    advance(0.4);
    refreshing->refreshComplete();
    EXPECT_EQ(refreshing->refreshState(), QVRefreshState::Idle);
    EXPECT_EQ(bar->backgroundColor(), UIColor::clearColor());
    advance(0.59);
    EXPECT_EQ(animationsOf(0.5), 0u);
    advance(0.01);
    EXPECT_EQ(animationsOf(1.0), 2u);
    EXPECT_EQ(animationsOf(0.5), 1u);
    EXPECT_EQ(outerWidth(), 0);
}

TEST_F(QVRefreshingViewTest, StoppingAndStartingWithinOneCycleLeavesOneSweep) {
    pullTo(-60);
    const auto innerBand = bar->innerLeftView.lock();
    advance(0.3);
    refreshing->refreshComplete();
    // Restarting 0.3 s into a cycle reuses the running sweep instead of adding another.
    pullTo(-60);
    EXPECT_TRUE(bar->animating());
    EXPECT_EQ(animationsOf(1.0), 1u);

    bar->outerLeftView.lock()->setBackgroundColor(QVStyleHelper::pinkRedColor());
    // At 1.0 s the colours have swapped once. By 4.0 s, cycles at 1, 2, 3 and 4 s make five in
    // all, with no collapse while the refresh runs.
    advance(0.7);
    // One swap per cycle: the colours moved once.
    EXPECT_EQ(innerBand->backgroundColor(), QVStyleHelper::pinkRedColor());
    advance(3);
    EXPECT_EQ(animationsOf(1.0), 5u);
    EXPECT_EQ(animationsOf(0.5), 0u);
}

}  // namespace
