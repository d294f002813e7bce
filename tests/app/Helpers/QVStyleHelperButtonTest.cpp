/*
 * Checks QVStyleHelper's button and toolbar styles: title fonts, insets and colours per control
 * state, stretchable background images by name, one-point colour images per state, and the play
 * button's image for each played state. The fixture writes stub PNG files into a temporary folder
 * under the names the styles ask for. It then registers that folder, so images load by name
 * without real artwork. Every per-state table follows the states array order: normal, highlighted,
 * disabled.
 */
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolbar.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace {

using namespace lumora::test;

constexpr std::array<UIControlState, 3> states = {UIControlStateNormal, UIControlStateHighlighted,
                                                  UIControlStateDisabled};

// The start of a PNG file of that size: all the model reads of it.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length of 8 keeps the leading zero bytes, which the C-string constructor would
    // stop at.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (const std::uint32_t value : {width, height}) {
        // Each value is written big-endian, most significant byte first: 160 becomes 00 00 00 A0
        // and 88 becomes 00 00 00 58.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    return bytes;
}

// The button images the styles name, in a folder of named images.
class QVStyleHelperButtonTest : public testing::Test {
  protected:
    QVStyleHelperButtonTest() {
        for (const char* name : {"btn_primary_normal", "btn_primary_pressed",
                                 "btn_primary_disabled", "btn_play_normal", "btn_play_watched"}) {
            // Only the header is written, giving each file a 160 by 88 size; the @2x suffix marks
            // it as a double-scale image.
            writeText(images / (std::string(name) + "@2x.png"), pngHeader(160, 88));
        }
        // Registering the folder lets the style helper's named images resolve to these files.
        UIImage::addImageFolder(images.path());
    }

    // The colour a one-point background image was filled with, as premultiplied ARGB.
    static std::uint32_t pixelOf(const std::shared_ptr<UIImage>& image) {
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value. A missing image or bitmap returns 0, which then fails the caller's
        // comparison.
        EXPECT_NE(nullptr, image);
        if (!image || !image->bitmap()) {
            return 0;
        }
        EXPECT_EQ(CGSizeMake(1, 1), image->size());
        return image->bitmap()->pixelAt(0, 0);
    }

    TemporaryFolder images;
    UIButton button{CGRectMake(0, 0, 200, 44)};
};

}  // namespace

TEST_F(QVStyleHelperButtonTest, FontsInsetsAndTitleColours) {
    using Palette = std::shared_ptr<UIColor> (*)();
    // Each case gives a style, the font face and size it sets, its title insets, and a palette
    // function per state in states order. The palette functions are called inside the loop.
    struct Case {
        const char* name;
        std::function<void(UIButton&)> apply;
        const char* face;
        CGFloat size;
        UIEdgeInsets insets;
        std::array<Palette, 3> titleColors;
    };
    const Palette white = QVStyleHelper::whiteColor;
    const Case cases[] = {
        {"primary one",
         QVStyleHelper::applyPrimaryOneButtonStyleToButton,
         "Gilroy-SemiBold",
         20,
         {0, 14, 0, 14},
         {white, white, white}},
        {"primary one bold",
         QVStyleHelper::applyPrimaryOneButtonBoldStyleToButton,
         "Gilroy-Medium",
         20,
         {0, 14, 0, 14},
         {white, white, white}},
        {"primary two",
         QVStyleHelper::applyPrimaryTwoButtonStyleToButton,
         "Gilroy-SemiBold",
         18,
         {0, 5, 0, 0},
         {white, white, white}},
        {"accessory",
         QVStyleHelper::applyAccessoryButtonStyleToButton,
         "Gilroy-SemiBold",
         20,
         {0, 5, 0, 0},
         {white, white, white}},
        {"secondary",
         QVStyleHelper::applySecondaryButtonStyleToButton,
         "Gilroy-SemiBold",
         18,
         {0, 5, 0, 0},
         {QVStyleHelper::buttonNormalBackgroundColor, QVStyleHelper::buttonPressedBackgroundColor,
          QVStyleHelper::buttonDisabledBackgroundColor}},
        {"registration one",
         QVStyleHelper::applyRegistrationOneButtonStyleToButton,
         "HelveticaNeue-Medium",
         16,
         {0, 5, 0, 0},
         {white, white, white}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIButton styled(CGRectMake(0, 0, 200, 44));
        // A red background set first shows that the style really resets it to clear.
        styled.setBackgroundColor(UIColor::redColor());
        c.apply(styled);
        EXPECT_EQ(UIColor::clearColor(), styled.backgroundColor());
        ASSERT_NE(nullptr, styled.titleLabel()->font());
        EXPECT_EQ(c.face, styled.titleLabel()->font()->fontName());
        EXPECT_EQ(c.size, styled.titleLabel()->font()->pointSize());
        EXPECT_EQ(c.insets, styled.titleEdgeInsets);
        for (std::size_t index = 0; index < states.size(); ++index) {
            EXPECT_EQ(c.titleColors[index](), styled.titleColorForState(states[index]))
                << "state " << states[index];
        }
    }
}

TEST_F(QVStyleHelperButtonTest, PrimaryButtonsStretchTheBundlesImagesAndAlignLeft) {
    struct Case {
        std::function<void(UIButton&)> apply;
        CGFloat rightCap;
    };
    // Both primary styles use the same three images but different right cap insets.
    const Case cases[] = {
        {QVStyleHelper::applyPrimaryOneButtonStyleToButton, 60},
        {QVStyleHelper::applyPrimaryOneButtonBoldStyleToButton, 62},
    };
    const char* names[] = {"btn_primary_normal", "btn_primary_pressed", "btn_primary_disabled"};
    for (const Case& c : cases) {
        UIButton styled(CGRectMake(0, 0, 200, 44));
        c.apply(styled);
        EXPECT_EQ(UIControlContentHorizontalAlignment::Left, styled.contentHorizontalAlignment);
        for (std::size_t index = 0; index < states.size(); ++index) {
            const auto image = styled.backgroundImageForState(states[index]);
            ASSERT_NE(nullptr, image) << names[index];
            // An image without a name reads as empty text, so it fails against the expected name.
            EXPECT_EQ(names[index], image->name().value_or(""));
            // Only the right edge is capped, so the image stretches across its left part and keeps
            // its right-hand part unscaled.
            EXPECT_EQ(UIEdgeInsetsMake(0, 0, 0, c.rightCap), image->capInsets());
            EXPECT_EQ(UIImageResizingMode::Stretch, image->resizingMode());
        }
    }
}

TEST_F(QVStyleHelperButtonTest, PrimaryInsetsFollowTheDevice) {
    struct Case {
        DeviceProfile profile;
        UIEdgeInsets insets;
    };
    const Case cases[] = {
        {smallPhone(), {0, 13, 0, 13}},
        {largePhone(), {0, 15, 0, 15}},
        // The tablet keeps room on the right for the arrow of the image.
        {tablet(), {0, 16, 0, 76}},
    };
    for (const Case& c : cases) {
        // The profile is installed before the style is applied and stays until the insets are
        // read.
        DeviceProfileScope device(c.profile);
        // A fresh button for each device, so no earlier style leaves insets behind.
        UIButton styled;
        QVStyleHelper::applyPrimaryOneButtonStyleToButton(styled);
        EXPECT_EQ(c.insets, styled.titleEdgeInsets) << c.profile.screenSize.width;
    }
}

TEST_F(QVStyleHelperButtonTest, ColourButtonsGetOnePointImagesPerState) {
    struct Case {
        const char* name;
        std::function<void(UIButton&)> apply;
        // Premultiplied ARGB of the normal, highlighted and disabled images; 0: no image.
        std::array<std::uint32_t, 3> pixels;
    };
    // The accessory style sets only a normal image, so its other two entries are 0.
    const Case cases[] = {
        {"primary two",
         QVStyleHelper::applyPrimaryTwoButtonStyleToButton,
         {0xFFFF004F, 0xFFD70042, 0xFFFFBDD2}},
        {"accessory", QVStyleHelper::applyAccessoryButtonStyleToButton, {0xFF00B2C0, 0, 0}},
        {"secondary",
         QVStyleHelper::applySecondaryButtonStyleToButton,
         {0xFF000000, 0xFF000000, 0xFF000000}},
        // The grey is the blue at alpha 0.3, premultiplied.
        {"registration one",
         QVStyleHelper::applyRegistrationOneButtonStyleToButton,
         {0xFF072C4E, 0xFF051E36, 0x4D020D17}},
        {"registration two",
         QVStyleHelper::applyRegistrationTwoButtonStyleToButton,
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIButton styled;
        c.apply(styled);
        for (std::size_t index = 0; index < states.size(); ++index) {
            // A state without an image of its own shows the normal state's.
            const auto own = c.pixels[index] ? c.pixels[index] : c.pixels[0];
            EXPECT_EQ(own, pixelOf(styled.backgroundImageForState(states[index])))
                << std::hex << "state " << states[index];
        }
    }
}

TEST_F(QVStyleHelperButtonTest, RegistrationButtons) {
    QVStyleHelper::applyRegistrationOneButtonStyleToButton(button);
    // The first registration style does not alter its image when disabled, while the second one
    // does.
    EXPECT_FALSE(button.adjustsImageWhenDisabled);

    UIButton onboarding;
    QVStyleHelper::applyRegistrationTwoButtonStyleToButton(onboarding);
    EXPECT_TRUE(onboarding.adjustsImageWhenDisabled);
    EXPECT_EQ("HelveticaNeue-Medium", onboarding.titleLabel()->font()->fontName());
    EXPECT_EQ(QVStyleHelper::registrationBlueColor(),
              onboarding.titleColorForState(UIControlStateNormal));
    EXPECT_EQ(QVStyleHelper::registrationBlueColor(),
              onboarding.titleColorForState(UIControlStateHighlighted));
    // The disabled title colour is the registration blue at alpha 0.2, compared by value with
    // isEqual.
    const auto disabled = onboarding.titleColorForState(UIControlStateDisabled);
    ASSERT_NE(nullptr, disabled);
    EXPECT_TRUE(
        disabled->isEqual(*QVStyleHelper::registrationBlueColor()->colorWithAlphaComponent(0.2)));
}

TEST_F(QVStyleHelperButtonTest, ThePlayButtonShowsWhetherTheVideoWasWatched) {
    struct Case {
        QVVideoPlayedState state;
        const char* image;
    };
    const Case cases[] = {
        {QVVideoPlayedState::Unplayed, "btn_play_normal"},
        {QVVideoPlayedState::InProgress, "btn_play_watched"},
        {QVVideoPlayedState::Complete, "btn_play_watched"},
    };
    // The same fixture button is restyled for each case, so each check also shows that applying a
    // state replaces the previous image. In-progress and complete share the watched image.
    for (const Case& c : cases) {
        QVStyleHelper::applyImageToPlayStateButton(button, c.state);
        const auto image = button.imageForState(UIControlStateNormal);
        ASSERT_NE(nullptr, image) << static_cast<unsigned>(c.state);
        EXPECT_EQ(c.image, image->name().value_or("")) << static_cast<unsigned>(c.state);
    }
}

TEST(QVStyleHelperToolbarTest, ToolbarsMadeAfterTheStyleIsAppliedAreNavy) {
    // The style sets the toolbar appearance, which only toolbars built afterwards pick up, so it
    // must run first.
    QVStyleHelper::applyToolbarStyle();
    const UIToolbar toolbar(CGRectMake(0, 0, 320, 40));
    EXPECT_EQ(QVStyleHelper::registrationNavyColor(), toolbar.tintColor());
    // Clearing the appearance keeps the navy tint from reaching toolbars in later tests.
    UIToolbar::appearance() = {};
}
