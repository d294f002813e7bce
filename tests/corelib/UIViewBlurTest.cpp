/*
 * Tests the blur overlay helpers on a view. Showing a blur captures the view's picture and passes
 * it through a style's effect or a caller's callback. The result is added as an image view over
 * the view, with a tap recognizer that calls the given action, and hideBlur removes it at once or
 * after a fade. Each test works on the fixture's 40 x 30 black view.
 */
#include <memory>

#include <gtest/gtest.h>

#include "corelib/UIView+Blur.h"
#include "corelib/UIViewBluringInfo.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "tests/platform/ui/UITestEnvironment.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

// The overlay's image view: the last subview while it shows.
std::shared_ptr<UIView> overlayOf(const UIView& view) {
    // Returns null for a view without subviews, so tests that assert on the overlay fail instead
    // of reading back() of an empty vector.
    return view.subviews().empty() ? nullptr : view.subviews().back();
}

}  // namespace

class UIViewBlurTest : public UITest {
  protected:
    // The lambda runs for each fixture object, so every test gets its own fresh black view.
    std::shared_ptr<UIView> view = [] {
        auto made = std::make_shared<UIView>(CGRectMake(10, 20, 40, 30));
        made->setBackgroundColor(UIColor::blackColor());
        return made;
    }();
};

TEST_F(UIViewBlurTest, TheOverlayCoversTheViewWithWhatTheCallbackMadeOfItsPicture) {
    int taps = 0;
    CGSize captured;
    showCustomBlurWithBlurCallback(
        *view,
        [&](const UIImage& capture) {
            captured = capture.size();
            return UIImage::imageWithBitmap(CGBitmap(2, 2), 1);
        },
        false, 0, [&] { ++taps; });

    EXPECT_TRUE(isBlured(*view));
    // The capture has the view's size in points, not its frame with its (10, 20) origin.
    EXPECT_EQ(CGSizeMake(40, 30), captured);
    const auto overlay = std::dynamic_pointer_cast<UIImageView>(overlayOf(*view));
    ASSERT_NE(nullptr, overlay);
    // The overlay covers the view's bounds, in the view's own coordinates.
    EXPECT_EQ(CGRectMake(0, 0, 40, 30), overlay->frame());
    EXPECT_EQ(CGSizeMake(2, 2), overlay->image()->size());
    EXPECT_EQ(1, overlay->alpha());
    EXPECT_TRUE(overlay->userInteractionEnabled);
    ASSERT_EQ(1u, overlay->gestureRecognizers().size());
    EXPECT_TRUE(overlay->gestureRecognizers()[0]->recognize({5, 5}));
    EXPECT_EQ(1, taps);

    hideBlur(*view);
    EXPECT_FALSE(isBlured(*view));
    EXPECT_TRUE(view->subviews().empty());
    // The recognizer is still reachable through the kept pointer, but after hideBlur a tap no
    // longer calls the action, so the count stays at 1.
    overlay->gestureRecognizers()[0]->recognize({5, 5});
    EXPECT_EQ(1, taps);
}

TEST_F(UIViewBlurTest, TheStylesBlurWithTheLightOrDarkEffect) {
    struct Case {
        UIViewBlurStyle style;
        Pixel expected;  // the effect's tint over the black view
    };
    // Light's 77 is white at 0.3 over black, as 0.3 x 255 = 76.5, checked with a tolerance of 2.
    for (const Case c : {Case{UIViewBlurStyle::Light, {77, 77, 77, 255}},
                         Case{UIViewBlurStyle::Dark, {21, 21, 21, 255}}}) {
        showBlur(*view, c.style, false, nullptr);
        const auto overlay = std::dynamic_pointer_cast<UIImageView>(overlayOf(*view));
        ASSERT_NE(nullptr, overlay);
        EXPECT_TRUE(pixelNear(*overlay->image()->bitmap(), 0, 0, c.expected, 2));
        // Hiding at the end of each case leaves no overlay for the next style.
        hideBlur(*view);
    }
}

TEST_F(UIViewBlurTest, AnimatedShowsFadeInAndAnimatedHidesRemoveOnlyOnceFadedOut) {
    // The fourth argument is the fade's duration, and the recorded animation carries it. The
    // overlay's alpha already reads its end value of 1.
    showBlur(*view, UIViewBlurStyle::Light, true, 0.4, nullptr);
    const auto overlay = overlayOf(*view);
    ASSERT_NE(nullptr, overlay);
    ASSERT_FALSE(UIViewAnimation::recorded().empty());
    EXPECT_EQ(0.4, UIViewAnimation::recorded().back().duration);
    EXPECT_TRUE(UIViewAnimation::recorded().back().changed(*overlay));
    EXPECT_EQ(1, overlay->alpha());

    // Without a duration the fade uses UIViewBlurDefaultAnimationDuration. The alpha reads 0 at
    // once, yet the overlay stays, and isBlured stays true, until the clock passes that duration.
    hideBlur(*view, true);
    EXPECT_EQ(UIViewBlurDefaultAnimationDuration, UIViewAnimation::recorded().back().duration);
    EXPECT_EQ(0, overlay->alpha());
    EXPECT_TRUE(isBlured(*view));
    advance(UIViewBlurDefaultAnimationDuration);
    EXPECT_FALSE(isBlured(*view));
}

TEST_F(UIViewBlurTest, ShowingAgainDuringAFadeOutKeepsTheOverlay) {
    int taps = 0;
    showBlur(*view);
    // The 0.3 fade-out is still running when the blur is shown again. Advancing one second past it
    // must not remove the overlay, its alpha is back to 1, and a tap now calls the new action.
    hideBlur(*view, true, 0.3);
    showBlur(*view, UIViewBlurStyle::Dark, false, [&] { ++taps; });
    advance(1);

    EXPECT_TRUE(isBlured(*view));
    EXPECT_EQ(1, overlayOf(*view)->alpha());
    overlayOf(*view)->gestureRecognizers()[0]->recognize({1, 1});
    EXPECT_EQ(1, taps);
}
