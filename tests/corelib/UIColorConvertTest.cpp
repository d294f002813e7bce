/*
 * Tests the colour conversion helpers. colorWithHex takes exactly six hex digits, with an optional
 * 0x or 0X prefix, and rejects anything else; hexString writes two zero-padded digits per
 * component; colorWithHexValue reads a packed integer. rgbaColorFromHex gives four floats, and
 * getAndConvertRed turns a grey into red, green and blue. Expected components are built the way
 * the platform computes them, so equality can be exact.
 */
#include <array>
#include <optional>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "corelib/UIColor+Convert.h"

namespace {

// Components as the platform computes them: bytes over 255 in single precision.
UIColor::RGBA bytes(int red, int green, int blue, CGFloat alpha) {
    // Dividing in single precision matches the platform bit for bit, so EXPECT_EQ can compare
    // components exactly.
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
    // Every rejected input must give null; the message quotes the input so that empty and
    // whitespace cases are visible.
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
    // An alpha above 1 is clamped: 1.5 becomes 1.
    EXPECT_EQ(1, colorWithHex("b2b2b3", 1.5)->alpha());
}

TEST(UIColorConvertTest, HexStringWritesTwoZeroPaddedDigitsPerComponent) {
    struct Case {
        std::shared_ptr<UIColor> color;
        const char* rgb;
        const char* rgba;
    };
    // Components are truncated to bytes: 5/255 gives 05, 0.5 × 255 = 127.5 gives 7f, and an alpha
    // of 0.05 × 255 = 12.75 gives 0c.
    const Case cases[] = {
        {UIColor::colorWithRed(5.0 / 255, 1, 0.5, 0.05), "05ff7f", "05ff7f0c"},
        {UIColor::blackColor(), "000000", "000000ff"},
        {UIColor::clearColor(), "000000", "00000000"},
        // A grey reads as its white in all three.
        {UIColor::colorWithWhite(0.5, 1), "7f7f7f", "7f7f7fff"},
        {colorWithHex("0a0b0c"), "0a0b0c", "0a0b0cff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rgb, hexString(*c.color, false));
        EXPECT_EQ(c.rgba, hexString(*c.color, true));
    }
}

TEST(UIColorConvertTest, EveryByteSurvivesTheTripThroughAColourAndBack) {
    for (int byte = 0; byte < 256; ++byte) {
        // Red walks every byte while green and blue vary with it: byte 200 gives "c83764".
        const auto text = fmt::format("{:02x}{:02x}{:02x}", byte, 255 - byte, byte / 2);
        const auto color = colorWithHex(text);
        ASSERT_NE(nullptr, color) << text;
        EXPECT_EQ(text, hexString(*color, false));
    }
}

TEST(UIColorConvertTest, HexValuesReadRedGreenBlueAndAlphaBytes) {
    // The low byte 0x80 is read as an alpha of 128/255; when an alpha is passed instead, the top
    // byte is ignored.
    EXPECT_EQ(bytes(255, 0, 79, 128.0F / 255.0F), colorWithHexValue(0xFF004F80)->rgba());
    // With an alpha of its own, the top byte is not read.
    EXPECT_EQ(bytes(255, 0, 79, 0.5), colorWithHexValue(0x12FF004F, 0.5)->rgba());
    EXPECT_EQ(bytes(7, 44, 78, 1), colorWithHex("072c4e")->rgba());
}

TEST(UIColorConvertTest, RGBAFromHexGivesFourComponentsOrNothing) {
    const auto rgba = rgbaColorFromHex("ff004f");
    ASSERT_TRUE(rgba);
    // Components are returned as fractions: 0x4f gives 79/255, and alpha is 1.
    EXPECT_EQ((std::array<float, 4>{1, 0, 79.0F / 255.0F, 1}), *rgba);
    EXPECT_FALSE(rgbaColorFromHex("ff004"));
}

TEST(UIColorConvertTest, GreysConvertToRedGreenAndBlue) {
    // Starting at −1 shows that each output is written.
    CGFloat red = -1;
    CGFloat green = -1;
    CGFloat blue = -1;
    CGFloat alpha = -1;
    ASSERT_TRUE(getAndConvertRed(*UIColor::colorWithWhite(0.25, 0.5), &red, &green, &blue, &alpha));
    EXPECT_EQ((UIColor::RGBA{0.25, 0.25, 0.25, 0.5}), (UIColor::RGBA{red, green, blue, alpha}));
}
