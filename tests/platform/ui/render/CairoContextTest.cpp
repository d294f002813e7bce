/*
 * Tests how the Cairo-backed CGContext draws into a CairoBitmapContext: fills at the bitmap's
 * scale, saving and restoring graphics state, transparency layers, transform order, paths,
 * gradients, and images drawn whole or with stretched or tiled caps. Each test draws into a small
 * bitmap that starts clear and samples single pixels with pixelNear against the Pixel constants.
 * Images come from stripes, which lays solid colour columns side by side so a sampled pixel shows
 * which part of the source landed there.
 */
#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "platform/ui/render/CairoBitmapContext.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

std::shared_ptr<UIColor> rgb(CGFloat red, CGFloat green, CGFloat blue) {
    // Opaque colour from components between 0 and 1.
    return UIColor::colorWithRed(red, green, blue, 1);
}

// An image of `colours` side by side, each `width` pixels wide and `height` high.
std::shared_ptr<UIImage> stripes(const std::vector<std::uint32_t>& colours, int width, int height,
                                 CGFloat scale = 1) {
    // The colour index is x / width: with width 10, pixels 0..9 take the first colour and 10..19
    // the second.
    CGBitmap bitmap(static_cast<int>(colours.size()) * width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            bitmap.setPixel(x, y, colours[x / width]);
        }
    }
    // scale makes the image's size in points its pixel size divided by scale.
    return UIImage::imageWithBitmap(std::move(bitmap), scale);
}

// ARGB words for building stripes; drawn output is checked with the Pixel constants such as kRed
// instead.
constexpr std::uint32_t kRedARGB = 0xffff0000, kGreenARGB = 0xff00ff00, kBlueARGB = 0xff0000ff;

}  // namespace

TEST(CairoContextTest, FillsInPointsAtTheBitmapsScale) {
    // 10 x 10 points at scale 2 make a 20 x 20 pixel bitmap; the fill at points 2..5 covers pixels
    // 4..9, so 3 and 10 are just outside it.
    CairoBitmapContext bitmap({10, 10}, 2);
    bitmap.context().fillRect({{2, 2}, {3, 3}}, *rgb(1, 0, 0));
    const CGBitmap pixels = bitmap.bitmap();
    ASSERT_EQ(20, pixels.width);
    EXPECT_TRUE(pixelNear(pixels, 4, 4, kRed));
    EXPECT_TRUE(pixelNear(pixels, 9, 9, kRed));
    EXPECT_TRUE(pixelNear(pixels, 10, 10, kClear));
    EXPECT_TRUE(pixelNear(pixels, 3, 3, kClear));
}

TEST(CairoContextTest, AlphaIsSavedAndRestoredWithTheClip) {
    CairoBitmapContext bitmap({20, 10}, 1);
    CGContext& context = bitmap.context();
    context.fillRect({{0, 0}, {20, 10}}, *UIColor::blackColor());
    // Alpha and clip are both set inside the saved state, so restoring drops them together.
    context.saveGState();
    context.setAlpha(0.5);
    context.clipToRect({{0, 0}, {10, 10}});
    context.fillRect({{0, 0}, {20, 5}}, *UIColor::whiteColor());
    context.restoreGState();
    context.fillRect({{0, 5}, {20, 5}}, *UIColor::whiteColor());
    const CGBitmap pixels = bitmap.bitmap();
    // White at half alpha over black gives about 128 in each channel.
    EXPECT_TRUE(pixelNear(pixels, 5, 2, {128, 128, 128, 255}));
    EXPECT_TRUE(pixelNear(pixels, 15, 2, kBlack));  // clipped away
    EXPECT_TRUE(pixelNear(pixels, 15, 7, kWhite));  // full alpha and no clip again
}

TEST(CairoContextTest, ATransparencyLayerBlendsItsDrawingOnceAsAWhole) {
    CairoBitmapContext bitmap({30, 10}, 1);
    CGContext& context = bitmap.context();
    context.fillRect({{0, 0}, {30, 10}}, *UIColor::whiteColor());
    // The layer collects the drawing and blends it with what is below only when it ends, at the
    // alpha given here.
    context.beginTransparencyLayer(0.5);
    // Two overlapping black squares: the overlap must not come out darker than the rest.
    context.fillRect({{0, 0}, {20, 10}}, *UIColor::blackColor());
    context.fillRect({{10, 0}, {20, 10}}, *UIColor::blackColor());
    context.endTransparencyLayer();
    const CGBitmap pixels = bitmap.bitmap();
    // Each square blended on its own at half alpha would leave the overlap near a quarter of
    // white, about 64; instead all three samples must be the same grey.
    EXPECT_TRUE(pixelNear(pixels, 5, 5, {128, 128, 128, 255}));
    EXPECT_TRUE(pixelNear(pixels, 15, 5, {128, 128, 128, 255}));
    EXPECT_TRUE(pixelNear(pixels, 25, 5, {128, 128, 128, 255}));
}

TEST(CairoContextTest, ConcatenatedTransformsApplyBeforeTheCurrentOne) {
    CairoBitmapContext bitmap({40, 40}, 1);
    CGContext& context = bitmap.context();
    // Each concatenation applies to points before what is already there, so the rotation acts
    // first and the translation after it.
    context.concatCTM(CGAffineTransformMakeTranslation(20, 0));
    // A quarter turn clockwise on screen: the rectangle's +x runs down the bitmap.
    context.concatCTM(CGAffineTransformMakeRotation(std::numbers::pi / 2));
    // A point (x, y) of the rectangle becomes (-y, x) after the turn and (20 - y, x) after the
    // shift, so the 30 x 10 rectangle covers x 10..20 and y 0..30.
    context.fillRect({{0, 0}, {30, 10}}, *rgb(0, 0, 1));
    const CGBitmap pixels = bitmap.bitmap();
    EXPECT_TRUE(pixelNear(pixels, 15, 25, kBlue));
    // (25, 5) is where the rectangle would lie with the shift alone, and it must stay empty.
    EXPECT_TRUE(pixelNear(pixels, 25, 5, kClear));
}

TEST(CairoContextTest, PathsFillClipAndStroke) {
    CairoBitmapContext bitmap({40, 40}, 1);
    CGContext& context = bitmap.context();
    context.saveGState();
    // The clip is set inside a saved state so that the later stroke is not limited to the rounded
    // rectangle.
    context.clipToPath(CGPath::roundedRect({{0, 0}, {40, 40}}, 12), CGPathFillRule::Winding);
    context.fillRect({{0, 0}, {40, 40}}, *rgb(1, 0, 0));
    context.restoreGState();
    CGStrokeStyle style;
    style.lineWidth = 4;
    // A 4-wide stroke is centred on the path, so the left edge at x 10 paints x 8..12.
    context.strokePath(CGPath::rect({{10, 10}, {20, 20}}), *rgb(0, 0, 1), style);
    const CGBitmap pixels = bitmap.bitmap();
    EXPECT_TRUE(pixelNear(pixels, 1, 1, kClear));  // outside the rounded corner
    EXPECT_TRUE(pixelNear(pixels, 5, 20, kRed));
    EXPECT_TRUE(pixelNear(pixels, 10, 20, kBlue));  // on the outline
    EXPECT_TRUE(pixelNear(pixels, 20, 20, kRed));   // inside it, untouched
}

TEST(CairoContextTest, LinearGradientsRunBetweenTheirPointsAndPadBeyond) {
    CairoBitmapContext bitmap({100, 4}, 1);
    CGGradient gradient{{rgb(1, 0, 0), rgb(0, 0, 1)}, {}};
    // The gradient runs from x 20 to 80; x 50 is halfway, and pixels before 20 or after 80 take
    // the end colours.
    bitmap.context().drawLinearGradient(gradient, {20, 0}, {80, 0});
    const CGBitmap pixels = bitmap.bitmap();
    EXPECT_TRUE(pixelNear(pixels, 5, 2, kRed));
    EXPECT_TRUE(pixelNear(pixels, 50, 2, {128, 0, 128, 255}, 12));
    EXPECT_TRUE(pixelNear(pixels, 95, 2, kBlue));
}

TEST(CairoContextTest, ImagesStretchWholeOrKeepTheirCaps) {
    // Red, green and blue thirds, 10 pixels each; drawn 100 points wide.
    const auto image = stripes({kRedARGB, kGreenARGB, kBlueARGB}, 10, 4);
    struct Case {
        std::shared_ptr<UIImage> image;
        int x;
        Pixel expected;
    };
    const auto capped = image->resizableImageWithCapInsets(UIEdgeInsetsMake(0, 10, 0, 10),
                                                           UIImageResizingMode::Stretch);
    // Whole, the 30-pixel image stretches to 100, so x 28 maps back to about 8.4 and stays red
    // while x 50 maps to 15, green. Capped, red fills 0..10 and blue 90..100, and the 10 green
    // pixels stretch over 10..90.
    for (const Case& c : {Case{image, 5, kRed}, Case{image, 28, kRed}, Case{image, 50, kGreen},
                          Case{capped, 5, kRed}, Case{capped, 15, kGreen}, Case{capped, 85, kGreen},
                          Case{capped, 95, kBlue}}) {
        CairoBitmapContext bitmap({100, 4}, 1);
        bitmap.context().drawImage(*c.image, {{0, 0}, {100, 4}});
        EXPECT_TRUE(pixelNear(bitmap.bitmap(), c.x, 2, c.expected)) << "x " << c.x;
    }
}

TEST(CairoContextTest, CapsAreInPointsOfAnImageOfHigherScale) {
    // 20 pixels a colour at scale 2: caps of 10 points each.
    const auto image = stripes({kRedARGB, kGreenARGB, kBlueARGB}, 20, 8, 2)
                           ->resizableImageWithCapInsets(UIEdgeInsetsMake(0, 10, 0, 10),
                                                         UIImageResizingMode::Stretch);
    // 100 points at scale 2 give 200 pixels; samples at y 4 are halfway down the 8-pixel height.
    CairoBitmapContext bitmap({100, 4}, 2);
    bitmap.context().drawImage(*image, {{0, 0}, {100, 4}});
    const CGBitmap pixels = bitmap.bitmap();
    // The 10-point caps span 20 device pixels: red below 20, green from 20 to 180, blue from 180
    // on, and each sample is 2 pixels from a seam.
    EXPECT_TRUE(pixelNear(pixels, 18, 4, kRed));
    EXPECT_TRUE(pixelNear(pixels, 22, 4, kGreen));
    EXPECT_TRUE(pixelNear(pixels, 178, 4, kGreen));
    EXPECT_TRUE(pixelNear(pixels, 182, 4, kBlue));
}

TEST(CairoContextTest, TiledMiddlesRepeatAtTheirOwnSize) {
    // Caps of one red pixel; a middle of green then blue, repeated across the width.
    const auto image =
        stripes({kRedARGB, kGreenARGB, kBlueARGB, kRedARGB}, 1, 2)
            ->resizableImageWithCapInsets(UIEdgeInsetsMake(0, 1, 0, 1), UIImageResizingMode::Tile);
    // The 4-pixel image keeps one red pixel at each end, and its green-blue middle repeats over
    // the 10 pixels between them.
    CairoBitmapContext bitmap({12, 2}, 1);
    bitmap.context().drawImage(*image, {{0, 0}, {12, 2}});
    const CGBitmap pixels = bitmap.bitmap();
    EXPECT_TRUE(pixelNear(pixels, 0, 1, kRed));
    EXPECT_TRUE(pixelNear(pixels, 1, 1, kGreen));
    EXPECT_TRUE(pixelNear(pixels, 2, 1, kBlue));
    // Pixels 1..10 run green, blue, green, blue: odd positions are green, even ones blue, and 11
    // is the right cap.
    EXPECT_TRUE(pixelNear(pixels, 9, 1, kGreen));
    EXPECT_TRUE(pixelNear(pixels, 10, 1, kBlue));
    EXPECT_TRUE(pixelNear(pixels, 11, 1, kRed));
}

TEST(CairoContextTest, CapsLargerThanTheRectangleShrinkTogether) {
    const auto image = stripes({kRedARGB, kBlueARGB}, 10, 2)
                           ->resizableImageWithCapInsets(UIEdgeInsetsMake(0, 10, 0, 10),
                                                         UIImageResizingMode::Stretch);
    CairoBitmapContext bitmap({10, 2}, 1);
    // The caps need 20 points but the rectangle has 10, so both halve to 5: red over 0..5 and blue
    // over 5..10.
    bitmap.context().drawImage(*image, {{0, 0}, {10, 2}});
    const CGBitmap pixels = bitmap.bitmap();
    EXPECT_TRUE(pixelNear(pixels, 2, 1, kRed));
    EXPECT_TRUE(pixelNear(pixels, 7, 1, kBlue));
}

TEST(CairoContextTest, WholeImagesLandOnWholePixels) {
    // 2.2 to 6.8 pixels across at scale 2: drawn over pixels 2 to 6, none of them half covered.
    const auto image = stripes({kRedARGB}, 2, 2);
    CairoBitmapContext bitmap({5, 5}, 2);
    bitmap.context().drawImage(*image, {{1.1, 1.1}, {2.3, 2.3}});
    const CGBitmap pixels = bitmap.bitmap();
    EXPECT_TRUE(pixelNear(pixels, 1, 1, kClear));
    EXPECT_TRUE(pixelNear(pixels, 2, 2, kRed, 0));
    EXPECT_TRUE(pixelNear(pixels, 6, 6, kRed, 0));
    // Pixel 1 before the rounded start and pixel 7 after the rounded end stay clear.
    EXPECT_TRUE(pixelNear(pixels, 7, 7, kClear));

    // A rectangle that is not a number draws nothing and leaves the context working.
    const CGFloat nothing = std::numeric_limits<CGFloat>::quiet_NaN();
    CairoBitmapContext other({5, 5}, 2);
    other.context().drawImage(*image, {{nothing, 0}, {nothing, 2}});
    EXPECT_TRUE(pixelNear(other.bitmap(), 2, 2, kClear));
    // A later draw with an ordinary rectangle on the same context still paints.
    other.context().drawImage(*image, {{0, 0}, {2, 2}});
    EXPECT_TRUE(pixelNear(other.bitmap(), 2, 2, kRed));
}

TEST(CairoContextTest, ImagesFollowAFlippingTransformAndTheirAlpha) {
    const auto image = stripes({kRedARGB, kBlueARGB}, 5, 2);
    CairoBitmapContext bitmap({10, 2}, 1);
    CGContext& context = bitmap.context();
    // The matrix maps x to 10 - x, mirroring the 10-pixel width: red at 0..5 lands on 5..10 and
    // blue on 0..5.
    context.concatCTM({-1, 0, 0, 1, 10, 0});
    context.drawImage(*image, {{0, 0}, {10, 2}});
    const CGBitmap flipped = bitmap.bitmap();
    EXPECT_TRUE(pixelNear(flipped, 1, 1, kBlue));
    EXPECT_TRUE(pixelNear(flipped, 8, 1, kRed));

    CairoBitmapContext faded({10, 2}, 1);
    faded.context().setAlpha(0.5);
    faded.context().drawImage(*image, {{0, 0}, {10, 2}});
    // Half alpha brings the image's alpha to about 128, while the expected red stays 255.
    EXPECT_TRUE(pixelNear(faded.bitmap(), 1, 1, {255, 0, 0, 128}));
}
