#include <gtest/gtest.h>

#include <numbers>

#include "platform/foundation/Clock.h"
#include "platform/ui/CAGradientLayer.h"
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/render/LayerSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

std::shared_ptr<CALayer> layerAt(const CGRect& frame, std::shared_ptr<UIColor> background,
                                 std::shared_ptr<CALayer> layer = CALayer::layer()) {
    layer->setFrame(frame);
    layer->backgroundColor = std::move(background);
    return layer;
}

std::shared_ptr<UIColor> rgb(int red, int green, int blue) {
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1);
}

constexpr Pixel kCharcoal{32, 32, 32, 255};

// Points of the scene are checked in a bitmap of scale 2, so each lies at twice its coordinates.
testing::AssertionResult sceneAt(const CGBitmap& bitmap, CGFloat x, CGFloat y, Pixel expected,
                                 int tolerance = 10) {
    return pixelNear(bitmap, static_cast<int>(x * 2), static_cast<int>(y * 2), expected, tolerance);
}

}  // namespace

// One small scene with a layer of each kind, drawn once and read at known points.
class LayerRenderingTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = layerAt({{0, 0}, {200, 120}}, rgb(32, 32, 32));

        // Rounded and masking: the blue sublayer is cut to the red layer's rounded corners.
        auto rounded = layerAt({{10, 10}, {60, 40}}, rgb(255, 0, 0));
        rounded->cornerRadius = 12;
        rounded->masksToBounds = true;
        rounded->addSublayer(layerAt({{0, 0}, {60, 40}}, rgb(0, 0, 255)));
        root_->addSublayer(rounded);

        auto bordered = layerAt({{80, 10}, {40, 40}}, UIColor::whiteColor());
        bordered->borderWidth = 4;
        bordered->borderColor = UIColor::blackColor();
        root_->addSublayer(bordered);

        auto translucent = layerAt({{130, 10}, {40, 40}}, UIColor::whiteColor());
        translucent->opacity = 0.5;
        root_->addSublayer(translucent);

        // A bar 40 x 10 turned a quarter about its centre at (40, 85): it now stands upright.
        auto turned = layerAt({{20, 80}, {40, 10}}, rgb(0, 255, 0));
        turned->setAffineTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
        root_->addSublayer(turned);

        // Red, green and blue thirds with 10-point caps, stretched to 60 points.
        CGBitmap stripes(30, 10);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 30; ++x) {
                stripes.setPixel(x, y, x < 10 ? 0xffff0000 : x < 20 ? 0xff00ff00 : 0xff0000ff);
            }
        }
        auto image = layerAt({{70, 70}, {60, 10}}, nullptr);
        image->contents = UIImage::imageWithBitmap(std::move(stripes), 1)
                              ->resizableImageWithCapInsets(UIEdgeInsetsMake(0, 10, 0, 10),
                                                            UIImageResizingMode::Stretch);
        root_->addSublayer(image);

        auto triangle = CAShapeLayer::layer();
        triangle->setFrame({{140, 60}, {50, 50}});
        CGPath path;
        path.moveToPoint({0, 0});
        path.addLineToPoint({50, 0});
        path.addLineToPoint({0, 50});
        path.closeSubpath();
        triangle->path = path;
        triangle->fillColor = rgb(255, 0, 79);
        root_->addSublayer(triangle);

        auto gradient = std::make_shared<CAGradientLayer>();
        gradient->setFrame({{70, 90}, {60, 20}});
        gradient->colors = {UIColor::blackColor(), UIColor::whiteColor()};
        root_->addSublayer(gradient);

        hidden_ = layerAt({{0, 100}, {20, 20}}, rgb(255, 255, 0));
        hidden_->hidden = true;
        root_->addSublayer(hidden_);

        scene_ = LayerSnapshot::bitmapOfLayer(*root_, 2);
    }

    std::shared_ptr<CALayer> root_;
    std::shared_ptr<CALayer> hidden_;
    CGBitmap scene_;
};

TEST_F(LayerRenderingTest, BackgroundsCornersAndMasks) {
    ASSERT_EQ(400, scene_.width);
    ASSERT_EQ(240, scene_.height);
    EXPECT_TRUE(sceneAt(scene_, 5, 5, kCharcoal));
    EXPECT_TRUE(sceneAt(scene_, 40, 30, kBlue));
    EXPECT_TRUE(sceneAt(scene_, 11, 11, kCharcoal));  // cut away by the rounded mask
    EXPECT_TRUE(sceneAt(scene_, 69, 49, kCharcoal));
    EXPECT_TRUE(sceneAt(scene_, 10.5, 30, kBlue));
}

TEST_F(LayerRenderingTest, BordersLieInsideTheBounds) {
    EXPECT_TRUE(sceneAt(scene_, 81, 30, kBlack));
    EXPECT_TRUE(sceneAt(scene_, 118.5, 30, kBlack));
    EXPECT_TRUE(sceneAt(scene_, 85, 30, kWhite));
    EXPECT_TRUE(sceneAt(scene_, 79, 30, kCharcoal));
}

TEST_F(LayerRenderingTest, OpacityTransformsAndHiddenLayers) {
    EXPECT_TRUE(sceneAt(scene_, 150, 30, {144, 144, 144, 255}));
    EXPECT_TRUE(sceneAt(scene_, 40, 100, kGreen));  // the turned bar reaches down to 105
    EXPECT_TRUE(sceneAt(scene_, 25, 85, kCharcoal));
    EXPECT_TRUE(sceneAt(scene_, 10, 110, kCharcoal));
}

TEST_F(LayerRenderingTest, ImagesKeepTheirCapsWhenStretched) {
    EXPECT_TRUE(sceneAt(scene_, 75, 75, kRed));
    EXPECT_TRUE(sceneAt(scene_, 82, 75, kGreen));
    EXPECT_TRUE(sceneAt(scene_, 118, 75, kGreen));
    EXPECT_TRUE(sceneAt(scene_, 125, 75, kBlue));
}

TEST_F(LayerRenderingTest, ShapesAndGradients) {
    EXPECT_TRUE(sceneAt(scene_, 150, 70, {255, 0, 79, 255}));
    EXPECT_TRUE(sceneAt(scene_, 185, 105, kCharcoal));    // beyond the diagonal
    EXPECT_TRUE(sceneAt(scene_, 100, 90.5, kBlack, 16));  // black at the top to white below
    EXPECT_TRUE(sceneAt(scene_, 100, 100, {128, 128, 128, 255}, 16));
    EXPECT_TRUE(sceneAt(scene_, 100, 109.5, kWhite, 16));
}

// A ring stroked on the oval inscribed in its bounds paints half its line outside them; drawn
// in a translucent group (a ring view at alpha 0.9) it must stay round, not cut to the bounds.
TEST(TranslucentGroupRenderingTest, KeepsAStrokePastTheLayersBounds) {
    const auto root = layerAt({{0, 0}, {80, 80}}, rgb(32, 32, 32));
    const auto group = layerAt({{20, 20}, {40, 40}}, nullptr);
    group->opacity = 0.9f;
    const auto ring = CAShapeLayer::layer();
    ring->setFrame(group->bounds);
    ring->path = CGPath::ellipseInRect(group->bounds);
    ring->fillColor = UIColor::clearColor();
    ring->strokeColor = UIColor::whiteColor();
    ring->stroke.lineWidth = 8;
    group->addSublayer(ring);
    root->addSublayer(group);
    const CGBitmap scene = LayerSnapshot::bitmapOfLayer(*root, 2);
    const Pixel ninetyPercentWhite{233, 233, 233, 255};
    // Outside the group's bounds, within the stroke: left, right, top and bottom of the ring.
    EXPECT_TRUE(sceneAt(scene, 17.5, 40, ninetyPercentWhite));
    EXPECT_TRUE(sceneAt(scene, 62.5, 40, ninetyPercentWhite));
    EXPECT_TRUE(sceneAt(scene, 40, 17.5, ninetyPercentWhite));
    EXPECT_TRUE(sceneAt(scene, 40, 62.5, ninetyPercentWhite));
    // Past the stroke nothing is drawn.
    EXPECT_TRUE(sceneAt(scene, 14, 40, kCharcoal));
}

TEST(LayerTransitionTest, AFadeDrawsTheNewLookFadingInOverTheOldForItsDuration) {
    UIRenderer::install();
    ManualClockScope clock;
    const auto root = layerAt({{0, 0}, {40, 40}}, UIColor::blackColor());
    const auto card = layerAt({{0, 0}, {40, 40}}, rgb(255, 0, 0));
    card->addSublayer(layerAt({{0, 0}, {20, 40}}, rgb(0, 255, 0)));
    root->addSublayer(card);

    auto fade = CATransition::animation();
    fade->duration = 0.4;
    card->addAnimation(fade, kCATransition);
    card->backgroundColor = rgb(0, 0, 255);
    card->sublayers().front()->hidden = true;
    const auto at = [&](CGFloat x) {
        return pixelAt(LayerSnapshot::bitmapOfLayer(*root, 2), x, 40);
    };
    EXPECT_EQ(at(20), (Pixel{0, 255, 0, 255})) << "the old look at first";
    EXPECT_EQ(at(60), (Pixel{255, 0, 0, 255}));

    clock.advance(0.2);
    const Pixel halfway = at(60);
    EXPECT_GT(halfway.red, 40);
    EXPECT_GT(halfway.blue, 40);
    EXPECT_LT(halfway.red, 215);
    EXPECT_LT(halfway.blue, 215);
    EXPECT_GE(halfway.red + halfway.blue, 240) << "the black behind does not show through";
    EXPECT_GT(at(20).green, 40) << "the old look's sublayers fade with it";

    clock.advance(0.2);
    EXPECT_EQ(at(20), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(at(60), (Pixel{0, 0, 255, 255}));
}
