/*
 * Checks UIColor's factories and readings: named colours return one shared instance each, while
 * colorWithWhite builds a new one that is still equal by value. A reading succeeds only in a model
 * that fits the colour, components are held to the range 0 to 1, and colorWithAlphaComponent
 * returns a new colour.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIColor.h"

TEST(UIColorTest, NamedColoursAreSharedInstances) {
    EXPECT_EQ(UIColor::whiteColor(), UIColor::whiteColor());
    EXPECT_EQ(UIColor::clearColor(), UIColor::clearColor());
    EXPECT_NE(UIColor::whiteColor(), UIColor::colorWithWhite(1, 1));
    EXPECT_TRUE(UIColor::whiteColor()->isEqual(*UIColor::colorWithWhite(1, 1)));
}

TEST(UIColorTest, ReadingsFollowTheColourModel) {
    // Seeded with -1 so a read that left an output untouched would show.
    CGFloat red = -1, green = -1, blue = -1, alpha = -1, white = -1;
    const auto grey = UIColor::blackColor()->colorWithAlphaComponent(0.4);
    EXPECT_TRUE(grey->getRed(&red, &green, &blue, &alpha));
    EXPECT_EQ((UIColor::RGBA{0, 0, 0, 0.4}), (UIColor::RGBA{red, green, blue, alpha}));
    EXPECT_TRUE(grey->getWhite(&white, &alpha));
    EXPECT_EQ(0, white);

    const auto pink = UIColor::colorWithRed(1, 0, 79 / 255.0, 1);
    // Unequal red, green and blue cannot be read as one white level, so getWhite fails.
    EXPECT_FALSE(pink->getWhite(&white, &alpha));
    EXPECT_TRUE(pink->getRed(&red, &green, &blue, &alpha));
    EXPECT_DOUBLE_EQ(79 / 255.0, blue);
}

TEST(UIColorTest, ComponentsAndAlphaAreClampedToOne) {
    const auto color = UIColor::colorWithRed(1.5, -0.5, 0.25, 3);
    EXPECT_EQ((UIColor::RGBA{1, 0, 0.25, 1}), color->rgba());
    // The floor of the range holds too: alpha -1 becomes 0.
    EXPECT_EQ(0, UIColor::whiteColor()->colorWithAlphaComponent(-1)->alpha());
}

TEST(UIColorTest, AlphaReplacementKeepsTheOriginal) {
    const auto base = UIColor::colorWithRed(0.2, 0.4, 0.6, 1);
    const auto faded = base->colorWithAlphaComponent(0.3);
    EXPECT_EQ(1, base->alpha());
    EXPECT_EQ((UIColor::RGBA{0.2, 0.4, 0.6, 0.3}), faded->rgba());
}
