/*
 * Checks QVStyleHelper::applyTextStyle against a table of 32 styles, numbered 0 to 31. On five
 * device profiles it checks font face and size, the colour object, the paragraph line height,
 * alignment and line breaking, and that only style 8 has a shadow. Further tests cover attribute
 * equality between styles, a fresh attribute set on every call, style numbers past the table,
 * absent or empty text, and a bundle whose face map lacks the shipped faces. In that last case the
 * faces fall back to the system family, and each missing face is logged once. Every style is read
 * through attributesOf, which also checks that one attribute run covers the whole text.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/foundation/ScopedEnvironment.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace {

using namespace lumora::test;

using Palette = std::function<std::shared_ptr<UIColor>()>;

// How a row's paragraph style is expected to lay out text. Natural means natural alignment with
// word wrapping, Truncated means natural alignment with tail truncation, and Centred means centre
// alignment with word wrapping.
enum class Layout { Natural, Truncated, Centred };

// One expected style: its number, face, point size, palette accessor for the colour, and a line
// height that must equal both the minimum and the maximum line height.
struct Row {
    unsigned style;
    std::string face;
    CGFloat size;
    Palette color;
    std::optional<CGFloat> lineHeight;  // none: no paragraph style
    Layout layout = Layout::Natural;
};

// Face names compared against fontName(), shortened so that each row fits on one line.
constexpr const char* semiBold = "Gilroy-SemiBold";
constexpr const char* medium = "Gilroy-Medium";
constexpr const char* condensed = "HelveticaNeueLT-MediumCond";
constexpr const char* light = "HelveticaNeue-Light";
constexpr const char* regMedium = "HelveticaNeue-Medium";
constexpr const char* regBold = "HelveticaNeue-Bold";

// The style table as the installed device should see it.
std::vector<Row> expectedRows(bool pad, bool small) {
    // The size shared by styles 24, 25, 26, 29 and 30. The pad check comes first, so a tablet gets
    // 16 even if `small` were set; a small phone gets 13 and other phones 15.
    const CGFloat x = pad ? 16 : small ? 13 : 15;
    const Palette white = QVStyleHelper::whiteColor;
    const Palette blue = QVStyleHelper::registrationBlueColor;
    const auto truncated = Layout::Truncated;
    const auto centred = Layout::Centred;
    // Rows carry their own style number, so their order only affects the order of checks. Style 0
    // grows to 34 on a pad, and styles 26 to 28 shrink on a small phone.
    return {
        {0, medium, pad ? 34.0 : 28.0, white, 34},
        {1, medium, 28, QVStyleHelper::coolGreyColor, std::nullopt},
        {2, semiBold, 18, white, 22},
        {3, condensed, 18, white, 21},
        {4, semiBold, 18, white, 24, truncated},
        {5, semiBold, 18, QVStyleHelper::pinkRedColor, 24, truncated},
        {6, semiBold, 18, white, 24, truncated},
        {7, condensed, 18, white, 21, truncated},
        {8, condensed, 15, white, 17, truncated},
        {9, medium, 15, white, 15},
        {10, medium, 15, white, 22},
        {11, medium, 15, white, 22},
        {12, semiBold, 13, white, 16},
        {13, semiBold, 13, QVStyleHelper::darkGreyColor, 18, truncated},
        {14, semiBold, 13, white, 16, centred},
        {15, semiBold, 17, white, 23, centred},
        {16, medium, 17, white, 23, centred},
        {17, semiBold, 14, white, 14, centred},
        {18, condensed, 12, white, 16, centred},
        {19, condensed, 16, QVStyleHelper::coolGreyColor, 16, centred},
        {20, light, 24, blue, 34, centred},
        {21, light, 20, blue, 20, centred},
        {22, light, 13, QVStyleHelper::registrationGreyColor, 14},
        {23, light, 20, white, 20, centred},
        {24, light, x, blue, 18},
        {25, regMedium, x, blue, 20, centred},
        {26, light, x, blue, small ? 18.0 : 24.0, centred},
        {27, light, small ? 12.0 : 14.0, white, small ? 18.0 : 20.0, centred},
        {28, regBold, small ? 12.0 : 14.0, white, small ? 18.0 : 20.0, centred},
        {29, light, x, QVStyleHelper::registrationFieldColor, 18},
        {30, regBold, x, blue, 18, centred},
        {31, regMedium, 16, white, 19, centred},
    };
}

// Styles the text, checks that the text is unchanged, and reads the attributes at index 0 together
// with their run. The run must span the whole text, so the style is one attribute set applied to
// all of it.
NSTextAttributes attributesOf(unsigned style, const std::string& text = "Lumora") {
    const NSAttributedString string = QVStyleHelper::applyTextStyle(QVTextStyle{style}, text);
    EXPECT_EQ(text, string.string());
    NSRange run;
    NSTextAttributes attributes = string.attributesAtIndex(0, &run);
    EXPECT_EQ(text.size(), run.length) << "style " << style << " covers part of the text";
    return attributes;
}

}  // namespace

TEST(QVStyleHelperTextStyleTest, EveryStyleOnEveryDevice) {
    struct Device {
        const char* name;
        DeviceProfile profile;
    };
    const Device devices[] = {
        {"small phone", smallPhone()},
        {"regular phone", regularPhone()},
        {"large phone", largePhone()},
        {"tablet", tablet()},
        {"large tablet in landscape", largeTabletInLandscape()},
    };
    for (const Device& device : devices) {
        DeviceProfileScope scope(device.profile);
        // `small` is true only for a phone at most 320 wide, so the small phone profile (320 wide)
        // gets x = 13 and the tablets never count as small.
        const bool pad = device.profile.idiom == UIUserInterfaceIdiom::Pad;
        const bool small = device.profile.screenSize.width <= 320 && !pad;
        for (const Row& row : expectedRows(pad, small)) {
            SCOPED_TRACE(std::string(device.name) + ", style " + std::to_string(row.style));
            const NSTextAttributes attributes = attributesOf(row.style);
            ASSERT_NE(nullptr, attributes.font);
            EXPECT_EQ(row.face, attributes.font->fontName());
            EXPECT_EQ(row.size, attributes.font->pointSize());
            // Compares colour pointers, not components, so each style must use the palette's
            // shared colour object.
            EXPECT_EQ(row.color(), attributes.foregroundColor);
            // ASSERT guards the dereference of paragraphStyle below and checks that styles without
            // a line height carry no paragraph style.
            ASSERT_EQ(row.lineHeight.has_value(), attributes.paragraphStyle.has_value());
            if (row.lineHeight) {
                const NSParagraphStyle& paragraph = *attributes.paragraphStyle;
                EXPECT_EQ(*row.lineHeight, paragraph.minimumLineHeight);
                EXPECT_EQ(*row.lineHeight, paragraph.maximumLineHeight);
                EXPECT_EQ(row.layout == Layout::Centred ? NSTextAlignment::Center
                                                        : NSTextAlignment::Natural,
                          paragraph.alignment);
                EXPECT_EQ(row.layout == Layout::Truncated ? NSLineBreakMode::ByTruncatingTail
                                                          : NSLineBreakMode::ByWordWrapping,
                          paragraph.lineBreakMode);
            }
            // Every style except 8 must be free of a shadow; the shadow's details are checked in
            // the next test.
            EXPECT_EQ(row.style == 8, attributes.shadow.has_value());
        }
    }
}

TEST(QVStyleHelperTextStyleTest, TitlesOverImagesCastAShadow) {
    const NSTextAttributes attributes = attributesOf(8);
    ASSERT_TRUE(attributes.shadow);
    EXPECT_EQ(QVStyleHelper::overlayBlackColor(), attributes.shadow->shadowColor);
    EXPECT_EQ(1, attributes.shadow->shadowBlurRadius);
    EXPECT_EQ(CGSizeMake(1, 1), attributes.shadow->shadowOffset);
}

// Styles 4 and 6, and 10 and 11, have identical rows, so their attributes compare equal. Style 5
// differs from 4 only in colour, which is enough to make them unequal.
TEST(QVStyleHelperTextStyleTest, StylesNamedTheSameGiveEqualAttributes) {
    EXPECT_TRUE(attributesOf(4).isEqual(attributesOf(6)));
    EXPECT_TRUE(attributesOf(10).isEqual(attributesOf(11)));
    EXPECT_FALSE(attributesOf(4).isEqual(attributesOf(5)));
}

// Two calls give different font objects yet equal attributes, so isEqual compares by value rather
// than by identity.
TEST(QVStyleHelperTextStyleTest, EachCallMakesItsOwnAttributes) {
    const NSTextAttributes first = attributesOf(2);
    const NSTextAttributes second = attributesOf(2);
    EXPECT_NE(first.font, second.font);
    EXPECT_TRUE(first.isEqual(second));
}

// 32 is the first number past the table; larger values behave the same, keeping the text but
// attaching no attributes.
TEST(QVStyleHelperTextStyleTest, AStyleBeyondTheTableGivesPlainText) {
    for (const unsigned style : {32U, 33U, 1000U}) {
        const NSAttributedString string =
            QVStyleHelper::applyTextStyle(QVTextStyle{style}, "Lumora");
        EXPECT_EQ("Lumora", string.string());
        EXPECT_TRUE(string.attributesAtIndex(0).empty()) << style;
    }
}

// An absent string and an empty one both give an empty attributed string with no runs at all.
TEST(QVStyleHelperTextStyleTest, NoTextGivesAnEmptyStringAndEmptyTextStaysEmpty) {
    for (const std::optional<std::string>& text : {std::optional<std::string>(), {""}}) {
        const NSAttributedString string =
            QVStyleHelper::applyTextStyle(QVTextStyle::SectionHeader, text);
        EXPECT_EQ("", string.string());
        EXPECT_TRUE(string.runs().empty());
    }
}

// A bundle whose face map lacks the shipped faces: their styles fall back to the system family
// at the face's weight, and each missing face is reported once.
TEST(QVStyleHelperTextStyleTest, AnUnregisteredFaceFallsBackToTheSystemFamilyOfItsWeight) {
    TemporaryFolder bundle;
    std::filesystem::create_directories(bundle / "fonts");
    writeText(bundle / "fonts" / "faces.json", R"({
        "systemFamily": "Helvetica Neue",
        "faces": {
            "HelveticaNeue-Light": {"familyName": "Helvetica Neue",
                                    "drawnWith": {"family": "Roboto", "weight": 300}},
            "HelveticaNeue-Medium": {"familyName": "Helvetica Neue",
                                     "drawnWith": {"family": "Roboto", "weight": 500}},
            "HelveticaNeue-Bold": {"familyName": "Helvetica Neue",
                                   "drawnWith": {"family": "Roboto", "weight": 700}}
        }
    })");
    // The resource variable is set before the bundle and the face registry are reset, so the next
    // lookup starts from the temporary folder. LogCapture is created afterwards to catch the
    // reports.
    ScopedEnvironment resources("LUMORA_RESOURCES_DIR", bundle.path().string());
    NSBundle::resetMainBundle();
    UIFontFaceRegistry::shared().reset();
    LogCapture log;

    struct Case {
        unsigned style;
        const char* font;
        CGFloat size;
    };
    // Style 9 uses a weight-500 face that is not in the map, so it falls back to the system medium
    // face. Style 7's condensed face does the same. Repeating style 9 checks that the report is
    // not logged twice. Style 20's face is in the map and is kept unchanged.
    const Case cases[] = {
        {9, "HelveticaNeue-Medium", 15},  // Gilroy-Medium, weight 500
        {7, "HelveticaNeue-Medium", 18},  // the condensed medium face
        {9, "HelveticaNeue-Medium", 15},  // the same face again
        {20, "HelveticaNeue-Light", 24},  // a system face, still registered
    };
    for (const Case& c : cases) {
        const NSTextAttributes attributes = attributesOf(c.style);
        ASSERT_NE(nullptr, attributes.font) << c.style;
        EXPECT_EQ(c.font, attributes.font->fontName()) << c.style;
        EXPECT_EQ(c.size, attributes.font->pointSize()) << c.style;
    }
    const std::string text = log.text();
    // Counts how often a face name appears in the log wrapped in double quotes; for example, a
    // face logged twice counts 2.
    const auto reports = [&](const std::string& face) {
        std::size_t count = 0;
        for (auto at = text.find('"' + face + '"'); at != std::string::npos;
             at = text.find('"' + face + '"', at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(1U, reports("Gilroy-Medium")) << text;
    EXPECT_EQ(1U, reports("HelveticaNeueLT-MediumCond")) << text;
    // A face present in the map is never reported.
    EXPECT_EQ(0U, reports("HelveticaNeue-Light")) << text;

    // Drops the cached bundle and faces from the temporary folder so that later tests load the
    // normal resources again.
    NSBundle::resetMainBundle();
    UIFontFaceRegistry::shared().reset();
}
