/*
 * Checks every QVStyleHelper palette accessor: each must return a non-null colour with the
 * expected RGBA and must return the same object on every call. A second test pins down which
 * accessors share one object and which keep separate objects despite equal components. Expected
 * colours are written as 0–255 channel bytes through a local helper, or as fractions directly.
 */
#include <functional>

#include <gtest/gtest.h>

#include "app/Helpers/QVStyleHelper.h"

namespace {

using Palette = std::function<std::shared_ptr<UIColor>()>;

// Turns 0–255 channel values into 0–1 fractions and passes alpha through unchanged; for example,
// bytes(255, 0, 0, 1) gives {1, 0, 0, 1}.
UIColor::RGBA bytes(int red, int green, int blue, CGFloat alpha) {
    return {static_cast<float>(red) / 255.0F, static_cast<float>(green) / 255.0F,
            static_cast<float>(blue) / 255.0F, alpha};
}

}  // namespace

TEST(QVStyleHelperPaletteTest, EveryColourOfThePalette) {
    struct Case {
        const char* name;
        Palette color;
        UIColor::RGBA expected;
    };
    // Shared expectations for the several accessors that must match opaque white or black.
    const UIColor::RGBA white{1, 1, 1, 1};
    const UIColor::RGBA black{0, 0, 0, 1};
    // Several entries repeat the same components under different names; whether those are one
    // object or separate objects is settled by the next test, not here.
    const Case cases[] = {
        {"white", QVStyleHelper::whiteColor, white},
        {"black", QVStyleHelper::blackColor, black},
        {"pinkRed", QVStyleHelper::pinkRedColor, bytes(0xff, 0x00, 0x4f, 1)},
        {"darkGrey", QVStyleHelper::darkGreyColor, bytes(0x7B, 0x7B, 0x7B, 1)},
        {"coolGrey", QVStyleHelper::coolGreyColor, bytes(0xb2, 0xb2, 0xb3, 1)},
        {"progressBackground", QVStyleHelper::progressBackgroundColor,
         bytes(0xb2, 0xb2, 0xb3, 0.4)},
        {"darkHeader", QVStyleHelper::darkHeaderColor, bytes(0x33, 0x33, 0x33, 1)},
        {"loadingImageCharcoal", QVStyleHelper::loadingImageCharcoalColor,
         bytes(0x20, 0x20, 0x20, 1)},
        {"charcoalBlack", QVStyleHelper::charcoalBlackColor, bytes(0x20, 0x20, 0x20, 1)},
        {"overlayBlack", QVStyleHelper::overlayBlackColor, {0, 0, 0, 0.4}},
        {"overlayAlertBlack", QVStyleHelper::overlayAlertBlackColor, {0, 0, 0, 0.7}},
        {"playerTrackBar", QVStyleHelper::playerTrackBarColor, {1, 1, 1, 0.3}},
        {"playerTick", QVStyleHelper::playerTickColor, white},
        {"playerAdBannerOverlay", QVStyleHelper::playerAdBannerOverlayColor, {0, 0, 0, 0.6}},
        {"dashboardDivider", QVStyleHelper::dashboardDividerColor, bytes(0xb2, 0xb2, 0xb3, 1)},
        {"dashboardBackground", QVStyleHelper::dashboardBackgroundColor, black},
        {"divider", QVStyleHelper::dividerColor, bytes(0x36, 0x36, 0x36, 1)},
        {"faqGrey", QVStyleHelper::faqGreyColor, bytes(0x36, 0x36, 0x36, 1)},
        {"faqBackground", QVStyleHelper::faqBackgroundColor, black},
        {"headerBackground", QVStyleHelper::headerBackgroundColor, {0, 0, 0, 0.85}},
        {"registrationBlue", QVStyleHelper::registrationBlueColor, bytes(0x07, 0x2c, 0x4e, 1)},
        {"registrationShadow", QVStyleHelper::registrationShadowColor, bytes(0x07, 0x2c, 0x4e, 1)},
        {"registrationGrey", QVStyleHelper::registrationGreyColor, bytes(0x07, 0x2c, 0x4e, 0.3)},
        {"registrationField", QVStyleHelper::registrationFieldColor, bytes(0x97, 0x97, 0x97, 1)},
        {"registrationNavy", QVStyleHelper::registrationNavyColor, bytes(0x05, 0x1E, 0x36, 1)},
        {"buttonNormalBackground", QVStyleHelper::buttonNormalBackgroundColor,
         bytes(0xff, 0x00, 0x4f, 1)},
        {"buttonNormalAccessoryBackground", QVStyleHelper::buttonNormalAccessoryBackgroundColor,
         bytes(0x00, 0xB2, 0xC0, 1)},
        {"buttonPressedBackground", QVStyleHelper::buttonPressedBackgroundColor,
         bytes(0xD7, 0x00, 0x42, 1)},
        {"buttonDisabledBackground", QVStyleHelper::buttonDisabledBackgroundColor,
         bytes(0xFF, 0xBD, 0xD2, 1)},
        {"launchScreenBackground", QVStyleHelper::launchScreenBackgroundColor, black},
        {"PageIndicatorTint", QVStyleHelper::PageIndicatorTintColor, bytes(0xd6, 0xd6, 0xd6, 1)},
        {"showDetailsBackgroundColour",
         QVStyleHelper::showDetailsBackgroundColour,
         {0, 0, 0, 0.46}},
    };
    for (const Case& c : cases) {
        const auto first = c.color();
        // ASSERT ends the test on a null colour so that the rgba() call below never dereferences
        // null.
        ASSERT_NE(nullptr, first) << c.name;
        EXPECT_EQ(c.expected, first->rgba()) << c.name;
        // A second call must return the very same pointer, so an accessor that builds a new colour
        // each time fails with the "is made again" message.
        EXPECT_EQ(first, c.color()) << c.name << " is made again";
    }
}

// Aliased accessors must hand back one shared object, and white and black must be UIColor's own
// shared instances. Matching components alone do not imply sharing: the last two pairs are equal
// in value but must stay distinct objects.
TEST(QVStyleHelperPaletteTest, ColoursThatNameAnotherAnswerItsOwnObject) {
    EXPECT_EQ(QVStyleHelper::registrationBlueColor(), QVStyleHelper::registrationShadowColor());
    EXPECT_EQ(QVStyleHelper::dividerColor(), QVStyleHelper::faqGreyColor());
    EXPECT_EQ(QVStyleHelper::dashboardBackgroundColor(), QVStyleHelper::faqBackgroundColor());
    EXPECT_EQ(UIColor::whiteColor(), QVStyleHelper::whiteColor());
    EXPECT_EQ(UIColor::blackColor(), QVStyleHelper::blackColor());
    // Same components, but colours of their own.
    EXPECT_NE(QVStyleHelper::pinkRedColor(), QVStyleHelper::buttonNormalBackgroundColor());
    EXPECT_NE(QVStyleHelper::loadingImageCharcoalColor(), QVStyleHelper::charcoalBlackColor());
}
