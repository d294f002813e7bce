/*
 * Tests UIAnimationActivity's two queries against a 100x100 view in a 320x480 window that is made
 * key and visible. isAnimatingOnScreen answers whether some layer shown in a visible window is
 * still being drawn in motion. finiteMotionEnd gives the clock time at which the last finite
 * animation or view controller transition ends, or nullopt. It is nullopt when nothing is moving
 * and while an endless animation runs. The fixture hides its window at teardown.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/CAAnimation.h"
#include "platform/ui/UIAnimationActivity.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

class UIAnimationActivityTest : public UITest {
  protected:
    UIAnimationActivityTest() {
        window->addSubview(view);
        window->makeKeyAndVisible();
    }
    // A hidden window drops out of the application's windows, so its animations stop counting for
    // later tests.
    ~UIAnimationActivityTest() override { window->setHidden(true); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    std::shared_ptr<UIView> view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
};

// A repeat count of HUGE_VALF repeats without end, so the animation has no finite end time.
std::shared_ptr<CABasicAnimation> spinForEver() {
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->toValue = CGFloat{6.28};
    spin->repeatCount = HUGE_VALF;
    return spin;
}

TEST_F(UIAnimationActivityTest, AVisibleLayerMovingCountsUntilItsAnimationEnds) {
    EXPECT_FALSE(UIAnimationActivity::isAnimatingOnScreen());
    // Setting alpha inside the 0.5 s block changes the model at once while the presentation still
    // fades.
    UIView::animate(0.5, [&] { view->setAlpha(0); });
    // Fading out: its model is already invisible, but it is still drawn.
    EXPECT_TRUE(UIAnimationActivity::isAnimatingOnScreen());
    advance(0.5);
    // After exactly the duration the fade has ended and nothing is in motion.
    EXPECT_FALSE(UIAnimationActivity::isAnimatingOnScreen());
}

TEST_F(UIAnimationActivityTest, EndlessAnimationsMoveButNeverEndAndHiddenOnesDoNotShow) {
    view->layer()->addAnimation(spinForEver(), "spin");
    EXPECT_TRUE(UIAnimationActivity::isAnimatingOnScreen());
    // One endless animation makes the answer nullopt rather than a time.
    EXPECT_EQ(std::nullopt, UIAnimationActivity::finiteMotionEnd());
    // Hiding the view stops it counting, though its animation is still attached.
    view->setHidden(true);
    EXPECT_FALSE(UIAnimationActivity::isAnimatingOnScreen());
    // A layer in no window is not on screen.
    const auto offscreen = CALayer::layer();
    offscreen->addAnimation(spinForEver(), "spin");
    EXPECT_FALSE(UIAnimationActivity::isAnimatingOnScreen());
}

TEST_F(UIAnimationActivityTest, TheLastFiniteMotionEndsWhenTheLongestAnimationOrTransitionDoes) {
    const double start = Clock::current().now();
    UIView::animate(
        0.4, 0.2, UIViewAnimationOptionNone,
        [&] {
            view->setCenter({10, 10});
        },
        nullptr);
    // The 0.4 s and 0.2 s add up to an end 0.6 s after start.
    EXPECT_DOUBLE_EQ(start + 0.6, *UIAnimationActivity::finiteMotionEnd());
    const auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    // At start + 0.5 the view animation has 0.1 s left, so the 0.3 s presentation begun now
    // outlasts it.
    advance(0.5);
    root->presentViewController(std::make_shared<UIViewController>(), true, nullptr);
    // The presentation's 0.3 s transition ends after the view animation.
    EXPECT_DOUBLE_EQ(start + 0.8, *UIAnimationActivity::finiteMotionEnd());
    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->duration = 1;
    view->layer()->addAnimation(fade, "fade");
    // Added at start + 0.5 with a 1 s duration, the fade ends at start + 1.5, now the latest end.
    EXPECT_DOUBLE_EQ(start + 1.5, *UIAnimationActivity::finiteMotionEnd());
    advance(1);
    // At start + 1.5 every finite animation and transition has ended, so there is no end to
    // report.
    EXPECT_EQ(std::nullopt, UIAnimationActivity::finiteMotionEnd());
}

}  // namespace
