#include <optional>

#include <gtest/gtest.h>

#include "corelib/UIColor+Convert.h"

namespace {

// Components as the platform computes them: bytes over 255 in single precision.
UIColor::RGBA bytes(int red, int green, int blue, CGFloat alpha) {
    return {static_cast<float>(red) / 255.0F, static_cast<float>(green) / 255.0F,
            static_cast<float>(blue) / 255.0F, alpha};
}

}  // namespace

TEST(UIColorConvertTest, SixHexDigitsWithOrWithoutPrefixMakeAColourAndAnythingElseNothing) {
    struct Case {
        const char* hex;
        std::optional<UIColor::RGBA> expected;
    };
    const Case cases[] = {
        {"ff004f", bytes(255, 0, 79, 1)},
        {"0xff004f", bytes(255, 0, 79, 1)},
        {"0XFF004F", bytes(255, 0, 79, 1)},
        {"072c4e", bytes(7, 44, 78, 1)},
        {"000000", bytes(0, 0, 0, 1)},
        {"FFFFFF", bytes(255, 255, 255, 1)},
        {"zz", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},
        // A scanner would read these as other colours: too short, too long, or stopped early.
        {"ff", std::nullopt},
        {"12345678", std::nullopt},
        {"ff004g", std::nullopt},
        {"ff00 4f", std::nullopt},
        {" ff004f", std::nullopt},
        {"ff004f\n", std::nullopt},
        {"#ff004f", std::nullopt},
        {"+ff004", std::nullopt},
        {"-ff004", std::nullopt},
        {"0x0xff00", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto color = colorWithHex(c.hex, 1);
        if (!c.expected) {
            EXPECT_EQ(nullptr, color) << '"' << c.hex << '"';
            continue;
        }
        ASSERT_NE(nullptr, color) << c.hex;
        EXPECT_EQ(*c.expected, color->rgba()) << c.hex;
    }
}

TEST(UIColorConvertTest, TheAlphaIsPassedOnAndKeptWithinOne) {
    EXPECT_EQ(0.4, colorWithHex("b2b2b3", 0.4)->alpha());
    EXPECT_EQ(0, colorWithHex("b2b2b3", 0)->alpha());
    EXPECT_EQ(1, colorWithHex("b2b2b3", 1.5)->alpha());
}
