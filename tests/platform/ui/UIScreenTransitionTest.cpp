/*
 * Tests screen transitions. Pushes and pops slide screens sideways while the screen below moves a
 * third of the width, and modal presentations slide up and dismissals slide down, or both
 * cross-dissolve. Touches are held until each animation ends. Screen's view lays out one 20-point
 * subview at its centre, so a test can tell whether layout happened before an animation and
 * whether it was animated. Positions are read from the presentation layer, so they show what is
 * drawn mid-animation. Time advances in fractions of kNavigationDuration and kModalDuration.
 */
#include "platform/ui/UIScreenTransition.h"

#include <cmath>

#include <gmock/gmock.h>

#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

using UIScreenTransition::kModalDuration;
using UIScreenTransition::kNavigationDuration;

// A screen whose view holds one subview that its layout places at the view's centre.
class Screen : public UIViewController {
  public:
    // Replaces the default view with one that centres its subview on each layout.
    void loadView() override { setView(std::make_shared<CentringView>()); }

    std::shared_ptr<UIView> centred() {
        // The cast holds because loadView always installs a CentringView.
        return std::static_pointer_cast<CentringView>(view())->centred;
    }

  private:
    class CentringView : public UIView {
      public:
        CentringView() { addSubview(centred); }
        void layoutSubviews() override {
            // A 20x20 square centred in the bounds, e.g. at 90,40 in a 200x100 view.
            centred->setFrame(
                {{bounds().size.width / 2 - 10, bounds().size.height / 2 - 10}, {20, 20}});
        }
        std::shared_ptr<UIView> centred = std::make_shared<UIView>();
    };
};

class UIScreenTransitionTest : public UITest {
  protected:
    std::shared_ptr<UIWindow> show(const std::shared_ptr<UIViewController>& root) {
        // Kept in the fixture so the window outlives show() for the rest of the test.
        window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window_->setRootViewController(root);
        window_->makeKeyAndVisible();
        // Laid out at once so each test starts from settled frames.
        window_->layoutIfNeeded();
        return window_;
    }

    std::shared_ptr<UINavigationController> showStack(const std::shared_ptr<Screen>& root) {
        auto navigation = std::make_shared<UINavigationController>(root);
        show(navigation);
        return navigation;
    }
    // Laid out at the view's centre.
    static constexpr CGRect kCentred = {{375.0 / 2 - 10, 667.0 / 2 - 10}, {20, 20}};

    // Where a view is drawn now, moved by its drawn transform.
    static CGPoint drawnShift(const UIView& view) {
        // The drawn 3D transform flattened to an affine one; its tx and ty are the shift.
        const auto t = CATransform3DGetAffineTransform(view.layer()->presentation().transform);
        return {t.tx, t.ty};
    }
    static bool touchesHeld() {
        // Touches are held while the application ignores interaction events.
        return UIApplication::sharedApplication().isIgnoringInteractionEvents();
    }

    static constexpr CGFloat kWidth = 375;
    static constexpr CGFloat kHeight = 667;

  private:
    std::shared_ptr<UIWindow> window_;
};

}  // namespace

TEST_F(UIScreenTransitionTest, APushSlidesTheNewScreenOverTheOldWhichMovesAThirdAside) {
    const auto root = std::make_shared<Screen>();
    const auto navigation = showStack(root);
    const auto pushed = std::make_shared<Screen>();

    navigation->pushViewController(pushed, true);
    EXPECT_TRUE(touchesHeld());
    // Laid out where it starts: its content is in place before it moves.
    EXPECT_EQ(kCentred, pushed->centred()->frame());
    EXPECT_FALSE(pushed->centred()->layer()->isAnimating());
    // The pushed screen starts one full width to the right, and the root has not moved yet.
    EXPECT_DOUBLE_EQ(kWidth, drawnShift(*pushed->view()).x);
    EXPECT_DOUBLE_EQ(0, drawnShift(*root->view()).x);

    CGFloat pushedBefore = kWidth;
    CGFloat rootBefore = 0;
    // Checked at four fifths of the duration: the pushed screen moves left towards 0, and the root
    // moves left without going past -125, a third of the width.
    for (int step = 1; step < 5; ++step) {
        advance(kNavigationDuration / 5);
        const CGFloat pushedNow = drawnShift(*pushed->view()).x;
        const CGFloat rootNow = drawnShift(*root->view()).x;
        EXPECT_LT(pushedNow, pushedBefore);
        EXPECT_GT(pushedNow, 0);
        EXPECT_LT(rootNow, rootBefore);
        EXPECT_GT(rootNow, -kWidth / 3);
        EXPECT_EQ(0, drawnShift(*pushed->view()).y);
        pushedBefore = pushedNow;
        rootBefore = rootNow;
    }
    EXPECT_TRUE(touchesHeld());
    EXPECT_TRUE(navigation->view()->clipsToBounds()) << "nothing shows past the stack's edges";

    // A quarter more makes 4/5 + 1/4 = 1.05 durations, past the end.
    advance(kNavigationDuration / 4);
    EXPECT_FALSE(touchesHeld());
    // After the push the covered screen is taken out of the hierarchy.
    EXPECT_EQ(nullptr, root->view()->superview());
    EXPECT_EQ(CGPointZero, drawnShift(*pushed->view()));
    EXPECT_EQ(CGPointZero, drawnShift(*root->view()));
    // Clipping is on only while the transition runs.
    EXPECT_FALSE(navigation->view()->clipsToBounds());
}

TEST_F(UIScreenTransitionTest, APopUncoversTheScreenBelowAsTheTopOneSlidesOffToTheRight) {
    const auto root = std::make_shared<Screen>();
    const auto navigation = showStack(root);
    const auto pushed = std::make_shared<Screen>();
    navigation->pushViewController(pushed, false);
    // Lets the unanimated push settle before the pop starts.
    advance(0);

    navigation->popViewControllerAnimated(true);
    const auto& shown = navigation->view()->subviews();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(root->view(), shown.front()) << "the screen uncovered lies under the one leaving";
    // The uncovered screen starts a third of the width to the left and slides back to 0.
    EXPECT_DOUBLE_EQ(-kWidth / 3, drawnShift(*root->view()).x);
    advance(kNavigationDuration / 2);
    EXPECT_GT(drawnShift(*pushed->view()).x, 0);
    EXPECT_LT(drawnShift(*pushed->view()).x, kWidth);
    EXPECT_GT(drawnShift(*root->view()).x, -kWidth / 3);
    EXPECT_LT(drawnShift(*root->view()).x, 0);
    advance(kNavigationDuration / 2);
    EXPECT_EQ(nullptr, pushed->view()->superview());
    EXPECT_EQ(CGPointZero, drawnShift(*pushed->view()));
    EXPECT_FALSE(touchesHeld());
}

TEST_F(UIScreenTransitionTest, MovingScreensLandOnWholeDevicePixelsEveryFrame) {
    const CGFloat scale = UIScreen::mainScreen()->scale();
    const auto onWholePixels = [&](const UIView& view) {
        const CGPoint shift = drawnShift(view);
        // A shift lands on whole pixels when shift times scale is whole, e.g. 0.5 points at a
        // scale of 2.
        return std::round(shift.x * scale) == shift.x * scale &&
               std::round(shift.y * scale) == shift.y * scale;
    };
    const auto root = std::make_shared<Screen>();
    const auto navigation = showStack(root);
    const auto pushed = std::make_shared<Screen>();
    navigation->pushViewController(pushed, true);
    // Frames at 120 per second: 41 for the push and 35 for the presentation.
    for (int frame = 1; frame < 42; ++frame) {
        advance(1.0 / 120);
        EXPECT_TRUE(onWholePixels(*pushed->view())) << "pushed, frame " << frame;
        EXPECT_TRUE(onWholePixels(*root->view())) << "uncovered, frame " << frame;
    }
    const auto presented = std::make_shared<Screen>();
    navigation->presentViewController(presented, true);
    for (int frame = 1; frame < 36; ++frame) {
        advance(1.0 / 120);
        EXPECT_TRUE(onWholePixels(*presented->view())) << "presented, frame " << frame;
    }
}

TEST_F(UIScreenTransitionTest, UnanimatedPushesAndPresentationsAreCuts) {
    const auto root = std::make_shared<Screen>();
    const auto navigation = showStack(root);
    const auto pushed = std::make_shared<Screen>();
    navigation->pushViewController(pushed, false);
    // An unanimated push does not hold touches and animates neither layer.
    EXPECT_FALSE(touchesHeld());
    EXPECT_FALSE(pushed->view()->layer()->isAnimating());
    EXPECT_FALSE(root->view()->layer()->isAnimating());
    EXPECT_EQ(kCentred, pushed->centred()->frame());
    advance(0);

    const auto presented = std::make_shared<Screen>();
    navigation->presentViewController(presented, false);
    EXPECT_FALSE(touchesHeld());
    EXPECT_FALSE(presented->view()->layer()->isAnimating());
    // An unanimated presentation is laid out at once, not on the next frame.
    EXPECT_FALSE(presented->view()->needsLayout()) << "laid out before the next frame";
}

TEST_F(UIScreenTransitionTest, APresentationSlidesUpAndItsDismissalSlidesDown) {
    const auto presenter = std::make_shared<Screen>();
    show(presenter);
    const auto presented = std::make_shared<Screen>();

    presenter->presentViewController(presented, true);
    EXPECT_TRUE(touchesHeld());
    EXPECT_EQ(kCentred, presented->centred()->frame());
    // The presented screen starts one full height below, already laid out.
    EXPECT_DOUBLE_EQ(kHeight, drawnShift(*presented->view()).y);
    advance(kModalDuration / 2);
    EXPECT_GT(drawnShift(*presented->view()).y, 0);
    EXPECT_LT(drawnShift(*presented->view()).y, kHeight);
    EXPECT_EQ(0, drawnShift(*presented->view()).x);
    advance(kModalDuration / 2);
    EXPECT_FALSE(touchesHeld());
    EXPECT_EQ(CGPointZero, drawnShift(*presented->view()));

    presenter->dismissViewControllerAnimated(true);
    EXPECT_TRUE(touchesHeld());
    advance(kModalDuration / 2);
    EXPECT_GT(drawnShift(*presented->view()).y, 0);
    EXPECT_LT(drawnShift(*presented->view()).y, kHeight);
    // Halfway through the dismissal the view is still in the hierarchy; it is removed only at the
    // end.
    EXPECT_NE(nullptr, presented->view()->superview());
    advance(kModalDuration / 2);
    EXPECT_EQ(nullptr, presented->view()->superview());
    EXPECT_EQ(CGPointZero, drawnShift(*presented->view()));
    EXPECT_FALSE(touchesHeld());
}

TEST_F(UIScreenTransitionTest, ACrossDissolvePresentationFadesInAndOut) {
    const auto presenter = std::make_shared<Screen>();
    show(presenter);
    const auto presented = std::make_shared<Screen>();
    presented->modalTransitionStyle = UIModalTransitionStyle::CrossDissolve;
    const auto drawnOpacity = [&] { return presented->view()->layer()->presentation().opacity; };

    presenter->presentViewController(presented, true);
    // A cross-dissolve changes only the opacity: it starts at 0 with no shift.
    EXPECT_EQ(0, drawnOpacity());
    advance(kModalDuration / 2);
    EXPECT_GT(drawnOpacity(), 0);
    EXPECT_LT(drawnOpacity(), 1);
    EXPECT_EQ(CGPointZero, drawnShift(*presented->view()));
    advance(kModalDuration / 2);
    EXPECT_EQ(1, drawnOpacity());

    presenter->dismissViewControllerAnimated(true);
    advance(kModalDuration / 2);
    EXPECT_GT(drawnOpacity(), 0);
    EXPECT_LT(drawnOpacity(), 1);
    advance(kModalDuration / 2);
    EXPECT_EQ(nullptr, presented->view()->superview());
    // The view's alpha is back to 1 after it fades out.
    EXPECT_EQ(1, presented->view()->alpha()) << "whole again for a later presentation";
}

TEST_F(UIScreenTransitionTest, AViewsFirstLayoutInsideAnAnimationPlacesItsSubviewsAtOnce) {
    const auto screen = std::make_shared<Screen>();
    show(std::make_shared<Screen>());
    const auto view = screen->view();
    view->setFrame({{0, 0}, {200, 100}});
    UIView::animate(0.3, [&] { view->layoutIfNeeded(); });
    // The first layout is applied at once even inside an animation block: 200 / 2 - 10 = 90 and
    // 100 / 2 - 10 = 40.
    EXPECT_EQ(CGRectMake(90, 40, 20, 20), screen->centred()->frame());
    EXPECT_FALSE(screen->centred()->layer()->isAnimating());

    // Later layouts animate as asked.
    view->setFrame({{0, 0}, {300, 100}});
    UIView::animate(0.3, [&] { view->layoutIfNeeded(); });
    // Once the view has been laid out, a layout inside an animation block animates the subview's
    // move.
    EXPECT_TRUE(screen->centred()->layer()->isAnimating());
}
