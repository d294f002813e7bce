#include "platform/ui/render/ScreenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/ScaledSurfaceCache.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "tests/platform/ui/UITestEnvironment.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

// A window with two overlapping tiles, a rounded translucent card over them with a label, and
// an opaque bar across the top; each case changes one thing and the kept frame must stay the
// fresh picture, redrawing no more than the pixels of what changed.
class ScreenRendererTest : public UITest {
  protected:
    ScreenRendererTest() {
        DeviceProfile profile = DeviceProfile::phone();
        profile.screenSize = {200, 300};
        DeviceProfile::install(profile);
        UIRenderer::install();
        window_ = std::make_shared<UIWindow>(CGRect{{0, 0}, {200, 300}});
        window_->setBackgroundColor(UIColor::whiteColor());
        back_ = tile({{10, 60}, {80, 80}}, UIColor::redColor());
        front_ = tile({{50, 100}, {80, 80}}, UIColor::blueColor());
        card_ = tile({{20, 190}, {150, 60}}, UIColor::colorWithWhite(0.2, 0.7));
        card_->layer()->cornerRadius = 9;
        card_->layer()->masksToBounds = true;
        label_ = std::make_shared<UILabel>(CGRect{{8, 8}, {130, 30}});
        label_->setText("Kept frames");
        card_->addSubview(label_);
        bar_ = tile({{0, 0}, {200, 44}}, UIColor::greenColor());
        window_->makeKeyAndVisible();
        window_->layoutIfNeeded();
    }
    ~ScreenRendererTest() override {
        window_->setHidden(true);
        TextLayoutEngine::install(nullptr);
    }

    std::shared_ptr<UIView> tile(const CGRect& frame, std::shared_ptr<UIColor> colour) {
        auto view = std::make_shared<UIView>(frame);
        view->setBackgroundColor(std::move(colour));
        window_->addSubview(view);
        return view;
    }

    void expectFresh(const std::string& when) {
        const CGBitmap& kept = renderer_.render(2);
        const CGBitmap fresh = ScreenSnapshot::bitmapOfScreen(2);
        ASSERT_EQ(fresh.width, kept.width) << when;
        ASSERT_EQ(fresh.height, kept.height) << when;
        EXPECT_TRUE(kept.pixels == fresh.pixels) << when;
    }

    void expectNearlyFresh(const std::string& when) {
        const CGBitmap& kept = renderer_.render(2);
        const CGBitmap fresh = ScreenSnapshot::bitmapOfScreen(2);
        ASSERT_EQ(fresh.width, kept.width) << when;
        ASSERT_EQ(fresh.height, kept.height) << when;
        EXPECT_TRUE(nearlyTheSame(kept, fresh)) << when;
    }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIView> back_;
    std::shared_ptr<UIView> front_;
    std::shared_ptr<UIView> card_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIView> bar_;
    ScreenRenderer renderer_;
};

TEST_F(ScreenRendererTest, AFrameWithNothingChangedRedrawsNothing) {
    expectFresh("first");
    EXPECT_EQ(PixelRect({0, 0, 400, 600}), renderer_.lastDamage().bounds());
    expectFresh("again");
    EXPECT_TRUE(renderer_.lastDamage().empty());
}

TEST_F(ScreenRendererTest, EachChangeRedrawsAroundWhatChangedAndMatchesAFreshPicture) {
    struct Case {
        const char* what;
        std::function<void()> change;
        // The device pixels that must be redrawn; what is redrawn stays within them, outset by
        // `slack` pixels.
        PixelRect changed;
        int slack;
    };
    const Case cases[] = {
        {"a colour",
         [&] { back_->setBackgroundColor(UIColor::colorWithRed(1, 1, 0, 1)); },
         {20, 120, 180, 280},
         1},
        {"a move by part of a point",
         [&] {
             front_->setFrame({{50.25, 100}, {80, 80}});
         },
         {100, 200, 261, 360},
         1},
        // Text may reach a line past its box either way.
        {"text", [&] { label_->setText("Redrawn"); }, {56, 396, 316, 456}, 40},
        {"opacity", [&] { card_->setAlpha(0.3); }, {40, 380, 340, 500}, 1},
        // Moved wholly under the opaque bar, where it is left undrawn.
        {"under an opaque bar",
         [&] {
             back_->setFrame({{10, 4}, {80, 30}});
         },
         {20, 8, 180, 280},
         1},
        // Layers after it change places too, and are redrawn.
        {"the order", [&] { window_->bringSubviewToFront(back_.get()); }, {0, 0, 400, 600}, 0},
        {"a removal", [&] { front_->removeFromSuperview(); }, {0, 0, 400, 600}, 0},
    };
    expectFresh("first");
    for (const Case& change : cases) {
        change.change();
        window_->layoutIfNeeded();
        expectFresh(change.what);
        const PixelRect redrawn = renderer_.lastDamage().bounds();
        EXPECT_FALSE(redrawn.empty()) << change.what;
        EXPECT_TRUE(change.changed.outset(change.slack).contains(redrawn))
            << change.what << ": redrew " << redrawn.left << "," << redrawn.top << " to "
            << redrawn.right << "," << redrawn.bottom;
    }
}

// The translucent card is composited from its kept pixels while it fades, moves and scales: the
// frame is the fresh picture byte for byte while the card is at the frame's scale, and close to
// it while scaled.
TEST_F(ScreenRendererTest, AnAnimatedTranslucentGroupMatchesAFreshPicture) {
    card_->setAlpha(0.9);
    expectFresh("translucent");
    struct Animation {
        const char* what;
        std::function<void()> change;
        // From this step on, the card is at the frame's scale: the frame is the fresh picture.
        int freshFrom;
    };
    const CGPoint centre = card_->center();
    const Animation animations[] = {
        {"fading", [&] { card_->setAlpha(0.3); }, 1},
        {"moving",
         [&] {
             card_->setCenter({centre.x + 17.25, centre.y - 40});
         },
         1},
        {"shrinking", [&] { card_->setTransform(CGAffineTransformMakeScale(0.7, 0.8)); }, 6},
        {"growing", [&] { card_->setTransform(CGAffineTransformMakeScale(1.3, 1.1)); }, 6},
        {"back at full size", [&] { card_->setTransform(CGAffineTransformIdentity); }, 5},
    };
    for (const Animation& animation : animations) {
        UIView::animate(0.4, animation.change);
        for (int step = 1; step <= 5; ++step) {
            advance(0.1);
            const std::string when = std::string(animation.what) + ", step " + std::to_string(step);
            if (step < animation.freshFrom) {
                expectNearlyFresh(when);
            } else {
                expectFresh(when);
            }
        }
    }
    // Put down by whole points, then faded: its kept pixels are copied to the new place.
    card_->setCenter({centre.x + 10, centre.y + 5});
    expectFresh("put down elsewhere");
    card_->setAlpha(0.6);
    expectFresh("put down elsewhere, faded");
}

// A picture in a translucent group scaling by small steps is resampled once for the step of
// scale the group is drawn at, not at each new size: in the card with its label, and alone in a
// group of its own, which is the picture at the group's opacity.
TEST_F(ScreenRendererTest, AScalingGroupResamplesItsPictureOncePerStep) {
    const auto picture = [] {
        CGBitmap pixels(64, 48);
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                // Squares of 8 pixels, whose edges show where the picture lands.
                pixels.setPixel(x, y, (x / 8 + y / 8) % 2 ? 0xFF2040E0u : 0xFFF0C020u);
            }
        }
        const auto view = std::make_shared<UIImageView>(CGRect{{4, 4}, {90, 50}});
        view->setImage(UIImage::imageWithBitmap(std::move(pixels), 2));
        return view;
    };
    const auto holder = std::make_shared<UIView>(CGRect{{100, 40}, {98, 58}});
    window_->addSubview(holder);
    for (UIView* group : {card_.get(), holder.get()}) {
        group->addSubview(picture());
        group->setAlpha(0.8);
        for (int step = 0; step < 8; ++step) {
            const std::string when =
                (group == holder.get() ? "alone, step " : "in the card, step ") +
                std::to_string(step);
            group->setTransform(CGAffineTransformMakeScale(0.97 - step * 0.01, 0.97 - step * 0.01));
            // Counted before the fresh picture, which resamples at each size.
            const std::size_t before = ScaledSurfaceCache::shared().keptBytes();
            const CGBitmap& kept = renderer_.render(2);
            if (step == 0) {
                EXPECT_GT(ScaledSurfaceCache::shared().keptBytes(), before) << when;
            } else {
                EXPECT_EQ(before, ScaledSurfaceCache::shared().keptBytes()) << when;
            }
            EXPECT_TRUE(nearlyTheSame(kept, ScreenSnapshot::bitmapOfScreen(2))) << when;
        }
    }
}

TEST_F(ScreenRendererTest, AnotherScreenSizeStartsAFreshFrame) {
    expectFresh("first");
    DeviceProfile profile = DeviceProfile::current();
    profile.screenSize = {300, 200};
    DeviceProfile::install(profile);
    window_->setFrame({{0, 0}, {300, 200}});
    window_->layoutIfNeeded();
    expectFresh("turned");
    EXPECT_EQ(PixelRect({0, 0, 600, 400}), renderer_.lastDamage().bounds());
}

}  // namespace
