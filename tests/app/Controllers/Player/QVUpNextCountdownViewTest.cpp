/*
 * Tests the up-next countdown ring, a 56-point view placed in a 200-point superview by the
 * fixture. The tests cover its starting look, how each new percentage is animated over a tenth of
 * a second, how out-of-range and NaN input is clamped or ignored, and that the loading callbacks
 * neither start a timer nor fade the ring. Time moves only when advance() is called.
 */
#include "app/Controllers/Player/QVUpNextCountdownView.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "tests/app/Controllers/ScreenTest.h"

namespace lumora::test {
namespace {

class QVUpNextCountdownViewTest : public ScreenTest {
  protected:
    // Members are initialised before the constructor body runs, so ring already exists when it is
    // added here.
    QVUpNextCountdownViewTest() { superview->addSubview(ring); }

    std::shared_ptr<UIView> superview = std::make_shared<UIView>(CGRectMake(0, 0, 200, 200));
    std::shared_ptr<QVUpNextCountdownView> ring =
        QVBaseView::make<QVUpNextCountdownView>(CGRectMake(0, 0, 56, 56));
};

TEST_F(QVUpNextCountdownViewTest, IsAThinWhiteRingThatEmptiesFromItsStart) {
    EXPECT_TRUE(ring->isHidden());
    ASSERT_TRUE(ring->loadingForeLayer);
    EXPECT_EQ(ring->loadingForeLayer->stroke.lineWidth, 2.5);
    EXPECT_EQ(ring->loadingForeLayer->strokeColor, UIColor::whiteColor());
    EXPECT_EQ(ring->loadingForeLayer->strokeEnd, 1);
}

TEST_F(QVUpNextCountdownViewTest, EachPercentageIsReachedOverATenthOfASecond) {
    // Hidden, the ring takes its first value at once: it shows full as the credits begin.
    ring->setPercentage(0);
    ring->didBeginLoading();
    EXPECT_FALSE(ring->isHidden());
    // While the ring is hidden, the first value is applied at once, so no advance() is needed
    // before this check.
    EXPECT_EQ(ring->displayedProgress(), 0);

    ring->setPercentage(0.5);
    EXPECT_EQ(ring->percentage(), 0.5);
    // The new percentage is stored at once, but the displayed value only changes as time advances.
    EXPECT_EQ(ring->displayedProgress(), 0);
    advance(0.05);
    // The motion is linear: halfway through the 0.1 s animation from 0 to 0.5, the value is 0.25,
    // and the layer's strokeStart follows within 0.05.
    EXPECT_NEAR(ring->displayedProgress(), 0.25, 1e-5);
    EXPECT_NEAR(ring->loadingForeLayer->presentationValue("strokeStart", CGFloat{0}), 0.25, 0.05);
    // The total time is now 0.11 s, past the 0.1 s duration, so the animation has ended on its
    // target.
    advance(0.06);
    EXPECT_NEAR(ring->displayedProgress(), 0.5, 1e-5);

    // Beyond the end the ring stops empty; no credits to count keeps it where it is.
    ring->setPercentage(1.4);
    advance(0.1);
    // 1.4 is clamped to 1.
    EXPECT_EQ(ring->percentage(), 1);
    EXPECT_NEAR(ring->displayedProgress(), 1, 1e-5);
    ring->setPercentage(std::nan(""));
    EXPECT_EQ(ring->percentage(), 1);
}

TEST_F(QVUpNextCountdownViewTest, NeverStallsNorFadesLikeTheStartUpRing) {
    ring->didBeginLoading();
    // Beginning to load creates no progress timer.
    EXPECT_EQ(ring->progressTimer, nullptr);
    ring->didFinishLoading();
    EXPECT_TRUE(ring->isHidden());
    advance(1);
    // A full second later the alpha is still 0.9, so nothing fades the ring.
    EXPECT_FLOAT_EQ(ring->alpha(), 0.9f);
}

}  // namespace
}  // namespace lumora::test
