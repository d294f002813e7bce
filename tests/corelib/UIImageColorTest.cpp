/*
 * Tests that imageWithColor makes a one-point image at scale 1 whose pixel is the colour with
 * premultiplied alpha, and a transparent pixel for clearColor or a null colour.
 */
#include <gtest/gtest.h>

#include "corelib/UIImage+Color.h"

TEST(UIImageColorTest, AOnePointImageOfTheColourAtScaleOne) {
    struct Case {
        std::shared_ptr<UIColor> color;
        std::uint32_t pixel;  // premultiplied alpha, red, green, blue
    };
    // With premultiplication, half-transparent red is 0x80 in both alpha and red, and black at 0.4
    // gives alpha 0.4 × 255 = 102 (0x66).
    const Case cases[] = {
        {UIColor::colorWithRed(1, 0, 79.0 / 255, 1), 0xFFFF004F},
        {UIColor::colorWithRed(1, 0, 0, 0.5), 0x80800000},
        {UIColor::blackColor()->colorWithAlphaComponent(0.4), 0x66000000},
        {UIColor::clearColor(), 0x00000000},
        {nullptr, 0x00000000},
    };
    for (const Case& c : cases) {
        const auto image = imageWithColor(c.color);
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(CGSizeMake(1, 1), image->size());
        EXPECT_EQ(1, image->scale());
        ASSERT_NE(nullptr, image->bitmap());
        EXPECT_EQ(c.pixel, image->bitmap()->pixelAt(0, 0)) << std::hex << c.pixel;
    }
}
