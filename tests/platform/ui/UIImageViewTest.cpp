/*
 * Checks that a UIImageView steps through its animation frames over the animation duration, shows
 * its still image once the repeats run out, and loops without a repeat count until stopped. Each
 * frame is a bitmap one pixel high whose width tells it apart, so the shown image can be checked
 * by its width alone.
 */
#include <gmock/gmock.h>

#include "platform/ui/UIImageView.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

class UIImageViewTest : public UITest {};

std::shared_ptr<UIImage> frame(int width) {
    return UIImage::imageWithBitmap(CGBitmap(width, 1), 1);
}

}  // namespace

TEST_F(UIImageViewTest, FramesPlayForTheirDurationThenTheStillImageShows) {
    const auto still = frame(100);
    const auto view = std::make_shared<UIImageView>(still);
    view->animationImages = {frame(1), frame(2), frame(3)};
    view->animationDuration = 0.75;
    view->animationRepeatCount = 1;
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());

    const auto shownWidth = [&] { return view->displayedImage()->size().width; };
    EXPECT_EQ(1, shownWidth());
    // Three frames over 0.75 s get 0.25 s each: at 0.3 s the second shows, at 0.7 s the third, and
    // at 0.75 s the single run ends.
    advance(0.3);
    EXPECT_EQ(2, shownWidth());
    advance(0.4);
    EXPECT_EQ(3, shownWidth());
    advance(0.05);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(still, view->displayedImage());
}

TEST_F(UIImageViewTest, WithoutARepeatCountFramesLoopUntilStopped) {
    const auto view = std::make_shared<UIImageView>();
    view->animationImages = {frame(1), frame(2)};
    view->startAnimating();
    advance(10);
    EXPECT_TRUE(view->isAnimating());
    view->stopAnimating();
    // Stopping falls back to the still image, and this view was made without one.
    EXPECT_EQ(nullptr, view->displayedImage());
    // Without frames there is nothing to play.
    view->animationImages.clear();
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating());
}
