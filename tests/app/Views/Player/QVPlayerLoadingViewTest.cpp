/*
 * Tests for the player's loading ring, using a view placed on a superview and the UI test clock.
 * Beginning to load makes the ring visible and animates its fore ring toward 0.9 while a timer
 * counts the progress. If the stream is not ready by then, one stall notification is posted and
 * the timer is cleared. Finishing animates to 1 and fades the view, and beginning again cancels
 * that fade. Taking the ring off its superview stops the timer.
 */
#include "app/Views/Player/QVPlayerLoadingView.h"

#include <memory>

#include <gtest/gtest.h>

#include "app/Views/QVNibs.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/CAAnimation.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

class QVPlayerLoadingViewTest : public UITest {
  protected:
    QVPlayerLoadingViewTest() {
        QVRegisterNibs();
        // The ring sits on a superview; ARingTakenOffTheScreenStopsCounting shows that removing it
        // stops the timer.
        superview->addSubview(ring);
        // Counts only stall notifications posted by this ring.
        stall = NSNotificationCenter::defaultCenter().observe(
            kQVPlayerLoadingViewDidStall, ring, [this](const NSNotification&) { ++stalls; });
    }

    // Gives -1 when no progress animation is present, a value no test expects.
    double animatedTo() const {
        const auto animation = std::dynamic_pointer_cast<CABasicAnimation>(
            ring->loadingForeLayer->animationForKey(QVPlayerLoadingView::kProgressAnimationKey));
        return animation ? std::get<CGFloat>(animation->toValue) : -1;
    }

    std::shared_ptr<UIView> superview = std::make_shared<UIView>(CGRectMake(0, 0, 200, 200));
    std::shared_ptr<QVPlayerLoadingView> ring =
        QVBaseView::make<QVPlayerLoadingView>(CGRectMake(0, 0, 64, 64));
    NSNotificationCenter::Observation stall;
    int stalls = 0;
};

TEST_F(QVPlayerLoadingViewTest, StartsHiddenWithAnEmptyForeRingOverTheBackRing) {
    EXPECT_TRUE(ring->isHidden());
    EXPECT_FLOAT_EQ(ring->alpha(), 0.9f);
    int rings = 0;
    for (const auto& sublayer : ring->layer()->sublayers()) {
        rings += std::dynamic_pointer_cast<CAShapeLayer>(sublayer) ? 1 : 0;
    }
    EXPECT_EQ(rings, 2);
    EXPECT_EQ(ring->layer()->sublayers().back(), ring->loadingForeLayer);
    EXPECT_EQ(ring->loadingForeLayer->strokeEnd, 0);
    EXPECT_EQ(ring->loadingForeLayer->stroke.lineWidth, 5);
    EXPECT_EQ(ring->loadingForeLayer->anchorPoint, (CGPoint{1, 0}));
}

TEST_F(QVPlayerLoadingViewTest, AStreamNotReadyAfterNineSecondsStallsTheRingAtTheNinetyFirstTick) {
    ring->didBeginLoading();
    EXPECT_FALSE(ring->isHidden());
    EXPECT_EQ(animatedTo(), 0.9);
    advance(4.5);
    // Halfway through the sweep at 4.5 seconds, the counted progress is exactly 0.45.
    EXPECT_NEAR(ring->displayedProgress(), 0.45, 1e-9);
    EXPECT_NEAR(ring->loadingForeLayer->strokeEnd, 0.45, 0.011);
    // At 9.05 seconds the progress is 0.9, but no stall has fired yet.
    advance(4.55);
    EXPECT_EQ(stalls, 0);
    EXPECT_NEAR(ring->lastProgress, 0.9, 1e-9);
    advance(0.1);
    // The stall fires once the next tick passes 9 seconds, and it clears the timer.
    EXPECT_EQ(stalls, 1);
    EXPECT_EQ(ring->progressTimer, nullptr);
    advance(5);
    // No more ticks, so no second stall.
    EXPECT_EQ(stalls, 1);

    // A later ready still finishes the ring and fades it away.
    ring->didFinishLoading();
    EXPECT_EQ(animatedTo(), 1);
    // The fade has not begun by 0.29 seconds after the finish; by 0.64 seconds the view is fully
    // faded.
    advance(0.29);
    EXPECT_FLOAT_EQ(ring->alpha(), 0.9f);
    advance(0.35);
    EXPECT_FLOAT_EQ(ring->alpha(), 0);
    EXPECT_NEAR(ring->loadingForeLayer->strokeEnd, 1, 1e-6);
}

TEST_F(QVPlayerLoadingViewTest, LoadingAgainCancelsTheFadeOfTheLastFinish) {
    ring->didBeginLoading();
    advance(1);
    ring->didFinishLoading();
    advance(0.1);
    // Begins again 0.1 seconds into the fade of the last finish.
    ring->didBeginLoading();
    advance(1);
    EXPECT_FLOAT_EQ(ring->alpha(), 0.9f);
    EXPECT_FALSE(ring->isHidden());
    // The new sweep starts from what the ring showed, not from empty.
    EXPECT_GT(ring->displayedProgress(), 0.2);
}

TEST_F(QVPlayerLoadingViewTest, ARingTakenOffTheScreenStopsCounting) {
    ring->didBeginLoading();
    advance(2);
    ring->removeFromSuperview();
    EXPECT_EQ(ring->progressTimer, nullptr);
    advance(10);
    EXPECT_EQ(stalls, 0);
}

}  // namespace
