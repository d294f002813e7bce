/*
 * Tests the pulsing loading animation on an 80-point square view. Starting it unhides the view and
 * attaches a circle layer to the circle image view. Each pulse is a 0.6 s group that scales the
 * circle up while its border thins away, and a fresh pulse follows every 0.9 s until stopAnimation
 * hides the view and detaches the circle. A start while already running keeps the current circle
 * and colour.
 */
#include <gtest/gtest.h>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "app/Views/QVNibs.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

class QVLoadingAnimationViewTest : public UITest {
  protected:
    QVLoadingAnimationViewTest() {
        QVRegisterNibs();
        pulse = QVBaseView::make<QVLoadingAnimationView>(CGRectMake(0, 0, 80, 80));
    }

    // The pulse's animation on the circle, if it runs.
    std::shared_ptr<CAAnimationGroup> running() const {
        // With no circle there is no animation to look up.
        if (!pulse->circle) {
            return nullptr;
        }
        // The key includes the circle's own description, and a later pulse on the same circle
        // shows up as a different group pointer, which the repeat test uses to tell pulses apart.
        return std::dynamic_pointer_cast<CAAnimationGroup>(
            pulse->circle->animationForKey("pulseAnimation" + pulse->circle->description()));
    }
    bool circleShown() const {
        // Shown means attached under the circle image view's layer, not only allocated.
        return pulse->circle &&
               pulse->circle->superlayer() == pulse->circleImageView.lock()->layer().get();
    }

    std::shared_ptr<QVLoadingAnimationView> pulse;
};

TEST_F(QVLoadingAnimationViewTest, APulseGrowsADiscIntoAThinningRing) {
    pulse->setHidden(true);
    pulse->startAnimationWithColor(QVStyleHelper::pinkRedColor());
    EXPECT_FALSE(pulse->isHidden());
    ASSERT_TRUE(circleShown());
    const auto& circle = *pulse->circle;
    // Centred in the 80 by 80 view: position (40, 40) and a corner radius of 40, half the side.
    EXPECT_EQ(circle.position, CGPointMake(40, 40));
    EXPECT_EQ(circle.cornerRadius, 40);
    EXPECT_EQ(circle.borderWidth, 0);
    EXPECT_EQ(circle.borderColor, QVStyleHelper::pinkRedColor());
    EXPECT_EQ(circle.bounds, pulse->circleImageView.lock()->bounds());

    const auto group = running();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->duration, 0.6);
    EXPECT_EQ(group->timingFunction, CAMediaTimingFunctionName::EaseInEaseOut);
    // Not removed on completion and filled forwards, so the last frame holds until the next pulse.
    EXPECT_FALSE(group->removedOnCompletion);
    EXPECT_EQ(group->fillMode, CAFillMode::Forwards);
    ASSERT_EQ(group->animations.size(), 2u);
    const auto scale = std::dynamic_pointer_cast<CABasicAnimation>(group->animations[0]);
    const auto border = std::dynamic_pointer_cast<CABasicAnimation>(group->animations[1]);
    EXPECT_EQ(scale->keyPath, "transform.scale");
    EXPECT_EQ(std::get<CGFloat>(scale->fromValue), 0.125);
    EXPECT_EQ(std::get<CGFloat>(scale->toValue), 1);
    EXPECT_EQ(border->keyPath, "borderWidth");
    // The border starts at the full radius of 40, so the pulse begins as a solid disc and ends as
    // a ring of zero width.
    EXPECT_EQ(std::get<CGFloat>(border->fromValue), 40);
    EXPECT_EQ(std::get<CGFloat>(border->toValue), 0);
}

TEST_F(QVLoadingAnimationViewTest, PulsesRepeatEveryNineTenthsUntilStopped) {
    pulse->startAnimationWithColor(QVStyleHelper::pinkRedColor());
    const auto first = running();
    // At 0.89 s the first group is still running; at 0.90 s the next pulse has replaced it.
    advance(0.89);
    EXPECT_EQ(running(), first);
    advance(0.01);
    const auto second = running();
    EXPECT_NE(second, first);
    advance(0.5);
    pulse->stopAnimation();
    EXPECT_TRUE(pulse->isHidden());
    EXPECT_FALSE(circleShown());
    // Five seconds later nothing has re-attached the circle, so the pulse schedule ended with the
    // stop.
    advance(5);
    EXPECT_FALSE(circleShown());
}

TEST_F(QVLoadingAnimationViewTest, ARunningPulseKeepsItsColourUntilStopped) {
    pulse->startAnimationWithColor(QVStyleHelper::pinkRedColor());
    const auto circle = pulse->circle;
    // A second start while running is ignored: the same circle keeps its pink border, also across
    // the next pulse at 0.9 s.
    pulse->startAnimationWithColor(QVStyleHelper::whiteColor());
    EXPECT_EQ(pulse->circle, circle);
    EXPECT_EQ(pulse->circle->borderColor, QVStyleHelper::pinkRedColor());
    advance(0.9);
    EXPECT_EQ(pulse->circle->borderColor, QVStyleHelper::pinkRedColor());

    pulse->stopAnimation();
    pulse->startAnimationWithColor(QVStyleHelper::whiteColor());
    EXPECT_EQ(pulse->circle->borderColor, QVStyleHelper::whiteColor());
    // One schedule of pulses, not the stopped one's as well.
    const auto current = running();
    advance(0.89);
    EXPECT_EQ(running(), current);
}

}  // namespace
