#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/UIImage+ImageEffects.h"
#include "tests/platform/foundation/LogCapture.h"

namespace {

using namespace lumora::test;

std::uint32_t grey(std::uint32_t level) {
    return 0xFF000000 | level << 16 | level << 8 | level;
}

std::shared_ptr<UIImage> imageOf(int width, int height, std::vector<std::uint32_t> pixels,
                                 CGFloat scale = 1) {
    CGBitmap bitmap(width, height);
    bitmap.pixels = std::move(pixels);
    return UIImage::imageWithBitmap(std::move(bitmap), scale);
}

std::shared_ptr<UIImage> filled(int width, int height, std::uint32_t pixel) {
    return imageOf(width, height, std::vector<std::uint32_t>(width * height, pixel));
}

}  // namespace

TEST(UIImageImageEffectsTest, ThreeBoxPassesSpreadALonePixelEvenlyBothWays) {
    // A radius of 1 point blurs at full scale with a box of 3: by hand, one white pixel on
    // clear becomes 85s, then 28 57 85 57 28, then this, in every channel alike.
    const auto image = imageOf(7, 1, {0, 0, 0, 0xFFFFFFFF, 0, 0, 0});
    const auto blurred = applyBlurWithRadius(*image, 1, nullptr, 1);
    ASSERT_NE(nullptr, blurred);
    ASSERT_NE(nullptr, blurred->bitmap());
    const std::vector<std::uint32_t> expected = {0x09090909, 0x1C1C1C1C, 0x39393939, 0x42424242,
                                                 0x39393939, 0x1C1C1C1C, 0x09090909};
    EXPECT_EQ(expected, blurred->bitmap()->pixels);
}

TEST(UIImageImageEffectsTest, EdgesRepeatSoAPlainImageStaysPlainAtAnyRadius) {
    struct Case {
        double radius;
        CGFloat scale;  // of the result: large radii work on a smaller copy
    };
    for (const Case c : {Case{1, 1}, Case{3, 0.5}, Case{5, 0.25}, Case{30, 0.125}}) {
        const auto image = filled(32, 16, 0xFF336699);
        const auto blurred = applyBlurWithRadius(*image, c.radius, nullptr, 1);
        ASSERT_NE(nullptr, blurred) << c.radius;
        EXPECT_EQ(c.scale, blurred->scale()) << c.radius;
        EXPECT_EQ(image->size(), blurred->size()) << c.radius;
        for (const std::uint32_t pixel : blurred->bitmap()->pixels) {
            ASSERT_EQ(0xFF336699u, pixel) << c.radius;
        }
    }
}

TEST(UIImageImageEffectsTest, SaturationMovesColoursAlongTheLuminanceWeights) {
    struct Case {
        std::uint32_t pixel;
        double factor;
        std::uint32_t expected;
    };
    const Case cases[] = {
        // None left: the grey of the same luminance (0.2126, 0.7152, 0.0722 of full).
        {0xFFFF0000, 0, grey(54)},
        {0xFF00FF00, 0, grey(182)},
        {0xFF0000FF, 0, grey(18)},
        // Greys have nothing to gain or lose.
        {grey(200), 1.8, grey(200)},
        {grey(77), -1, grey(77)},
        // More: away from grey, within the channel's range.
        {0xFF804040, 2, 0xFFB23232},
        // Reversed through grey.
        {0xFFFF0000, -1, 0xFF006C6C},
        // Premultiplied colours stay within their alpha.
        {0x80800000, 3, 0x80800000},
    };
    for (const Case& c : cases) {
        // No blur: the saturation change is still shown.
        const auto result = applyBlurWithRadius(*filled(1, 1, c.pixel), 0, nullptr, c.factor);
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(c.expected, result->bitmap()->pixelAt(0, 0))
            << std::hex << c.pixel << " by " << c.factor;
    }
}

TEST(UIImageImageEffectsTest, TheTintLiesOverTheWholeResult) {
    const auto light = applyLightEffect(*filled(16, 16, grey(0)));
    ASSERT_NE(nullptr, light);
    // White at 0.3 over black.
    for (const std::uint32_t pixel : light->bitmap()->pixels) {
        ASSERT_NEAR(77, pixel & 0xFF, 1);
        ASSERT_EQ(0xFFu, pixel >> 24);
    }
    const auto tinted = applyTintEffectWithColor(*filled(10, 10, grey(255)), *UIColor::redColor());
    ASSERT_NE(nullptr, tinted);
    const std::uint32_t pixel = tinted->bitmap()->pixelAt(0, 0);
    EXPECT_NEAR(255, (pixel >> 16) & 0xFF, 1);
    EXPECT_NEAR(102, pixel & 0xFF, 1);
}

TEST(UIImageImageEffectsTest, AnImageSmallerThanAPointGivesNothing) {
    LogCapture log;
    EXPECT_EQ(nullptr, applyDarkEffect(*imageOf(1, 4, std::vector<std::uint32_t>(4), 2)));
    EXPECT_NE(std::string::npos, log.text().find("invalid size: (0.50 x 2.00)"));
}
