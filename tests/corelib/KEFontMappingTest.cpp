/*
 * Tests font mapping for views loaded from nibs: once mapFonts is called for a view class with a
 * JSON configuration, a woken view's font is swapped by variation, supported size and name
 * mapping. awakeLabel and awakeFont register a nib under kNib whose loader builds one view with a
 * given font, then load it so the mapping runs as the view wakes. With debug on, misses paint the
 * label's background in a configured debug colour and are logged; LogCapture collects those lines.
 * The fixture's destructor unmaps all four classes, turns debug off, unregisters the nib,
 * reinstalls the phone profile and resets the face registry, so no test leaks mapping state.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "corelib/FontMapping/KEButtonFontMapping.h"
#include "corelib/FontMapping/KELabelFontMapping.h"
#include "corelib/FontMapping/KETextFieldFontMapping.h"
#include "corelib/FontMapping/KETextViewFontMapping.h"
#include "corelib/FontMapping/UIView+KELabelFontMapping.h"
#include "corelib/UIColor+Convert.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/UINib.h"
#include "tests/platform/foundation/LogCapture.h"

namespace {

using namespace lumora::test;

const char* const kNib = "KEFontMappingTestNib";

// "Debug Color" is the fallback colour for misses that have no colour of their own. Default maps
// only 13 and 17 point fonts; Titles maps only 24. Some mappings chain on purpose:
// HelveticaNeue-Light goes to the system italic, System Italic goes to a face that is not
// installed, and System Regular goes to a system name that is not recognised.
nlohmann::json configuration() {
    return nlohmann::json::parse(R"({
        "Debug Color": "ff0000",
        "Variations": {
            "Default": {
                "Sizes": [13, 17],
                "Mappings": {
                    "HelveticaNeue-Medium": "Gilroy-Medium",
                    "System Bold": "Gilroy-SemiBold",
                    "HelveticaNeue-Light": "System Italic",
                    "System Italic": "Missing-Face",
                    "System Regular": "System Heavy"
                },
                "Size Debug Color": "00ff00",
                "Mapping Debug Color": "0000ff"
            },
            "Titles": {"Sizes": [24], "Mappings": {"HelveticaNeue-Medium": "Gilroy-SemiBold"}}
        }
    })");
}

// variation left empty means the Default variation is used; ignore set to true leaves the font as
// it is.
struct NibLabel {
    std::shared_ptr<UIFont> font;
    std::optional<std::string> variation{};
    bool ignore = false;
};

// A label as a nib makes it, once awake.
std::shared_ptr<UILabel> awakeLabel(const NibLabel& made) {
    // kNib is registered afresh on each call, so the load below builds this label; the label
    // description is captured by copy.
    UINib::registerNib(kNib, [made](UINibLoading& loading) {
        auto label = loading.make<UILabel>();
        label->setFont(made.font);
        setFontMappingVariation(*label, made.variation);
        setFontMappingIgnore(*label, made.ignore);
        return std::vector<std::shared_ptr<NSObject>>{label};
    });
    // The cast gives null if the nib's first view is not a UILabel; callers assert non-null where
    // it matters.
    return std::dynamic_pointer_cast<UILabel>(UINib::loadNibNamed(kNib, nullptr).firstView());
}

// A face that cannot be made is reported by name without stopping the test, and null is returned.
std::shared_ptr<UIFont> font(const std::string& name, CGFloat size) {
    auto made = UIFont::fontWithName(name, size);
    EXPECT_NE(nullptr, made) << name;
    return made;
}

}  // namespace

class KEFontMappingTest : public testing::Test {
  protected:
    // Cleaning up in the destructor runs after every test, even one that stopped on a failed
    // assertion.
    ~KEFontMappingTest() override {
        KEFontMapping::unmapFonts<KELabelFontMapping>();
        KEFontMapping::unmapFonts<KEButtonFontMapping>();
        KEFontMapping::unmapFonts<KETextFieldFontMapping>();
        KEFontMapping::unmapFonts<KETextViewFontMapping>();
        KEFontMapping::setDebugEnabled<KELabelFontMapping>(false);
        UINib::unregisterNib(kNib);
        DeviceProfile::install(DeviceProfile::phone());
        UIFontFaceRegistry::shared().reset();
    }
};

TEST_F(KEFontMappingTest, LabelsFromNibsTakeTheMappedFontOrKeepTheirOwnOnAMiss) {
    struct Case {
        NibLabel label;
        std::string expectedName;
        CGFloat expectedSize;
        // Hex of the background expected when debug is on; nullopt means the background stays null
        // in both passes.
        std::optional<std::string> debugColor;  // painted with debug on
    };
    // Traced against configuration(): 15pt is not a supported size, so the font is kept and gets
    // the size colour. Gilroy-Medium has no mapping, so it is kept and gets the mapping colour.
    // "Nope" is not a configured variation, so the font is kept and gets the global colour. The
    // system italic maps to a missing face, and System Heavy is unrecognised, so both keep their
    // fonts and get the global colour.
    const Case cases[] = {
        // The size is rounded to a whole point.
        {{font("HelveticaNeue-Medium", 13.4)}, "Gilroy-Medium", 13, std::nullopt},
        {{UIFont::boldSystemFontOfSize(17)}, "Gilroy-SemiBold", 17, std::nullopt},
        {{font("HelveticaNeue-Light", 13)}, "HelveticaNeue-Italic", 13, std::nullopt},
        {{font("HelveticaNeue-Medium", 24), "Titles"}, "Gilroy-SemiBold", 24, std::nullopt},
        {{font("HelveticaNeue-Medium", 13), std::nullopt, true},
         "HelveticaNeue-Medium",
         13,
         std::nullopt},
        {{font("HelveticaNeue-Medium", 15)}, "HelveticaNeue-Medium", 15, "00ff00"},
        {{font("Gilroy-Medium", 13)}, "Gilroy-Medium", 13, "0000ff"},
        {{font("HelveticaNeue-Medium", 13), "Nope"}, "HelveticaNeue-Medium", 13, "ff0000"},
        // Without a colour of its own for the miss, the configuration's.
        {{UIFont::italicSystemFontOfSize(13)}, "HelveticaNeue-Italic", 13, "ff0000"},
        {{UIFont::systemFontOfSize(13)}, "HelveticaNeue", 13, "ff0000"},
    };
    KEFontMapping::mapFonts<KELabelFontMapping>(configuration());
    // Every case runs with debug off and then on; fonts must match in both passes, and only the
    // background may differ.
    for (const bool debug : {false, true}) {
        KEFontMapping::setDebugEnabled<KELabelFontMapping>(debug);
        for (const Case& c : cases) {
            const auto label = awakeLabel(c.label);
            ASSERT_NE(nullptr, label);
            EXPECT_EQ(c.expectedName, label->font()->fontName()) << c.label.font->fontName();
            EXPECT_EQ(c.expectedSize, label->font()->pointSize()) << c.label.font->fontName();
            // A background is expected only when debug is on and the case names a colour;
            // otherwise it must stay null.
            const auto expectedColor =
                debug && c.debugColor ? colorWithHex(*c.debugColor) : nullptr;
            if (expectedColor) {
                ASSERT_NE(nullptr, label->backgroundColor()) << *c.debugColor;
                EXPECT_TRUE(label->backgroundColor()->isEqual(*expectedColor)) << *c.debugColor;
            } else {
                EXPECT_EQ(nullptr, label->backgroundColor()) << c.label.font->fontName();
            }
        }
    }
}

TEST_F(KEFontMappingTest, MissesAreLoggedWithDebugOnAndUnknownSystemFontsAlways) {
    KEFontMapping::mapFonts<KELabelFontMapping>(configuration());
    {
        // The capture is scoped to the debug-off block: a size miss logs nothing then, but an
        // unrecognised system font is logged anyway.
        LogCapture log;
        awakeLabel({font("HelveticaNeue-Medium", 15)});
        awakeLabel({UIFont::systemFontOfSize(13)});
        EXPECT_EQ(std::string::npos, log.text().find("Unspecified font size"));
        EXPECT_NE(std::string::npos, log.text().find("Unrecognized system font: System Heavy"));
    }
    KEFontMapping::setDebugEnabled<KELabelFontMapping>(true);
    LogCapture log;
    awakeLabel({font("HelveticaNeue-Medium", 15)});
    awakeLabel({font("Gilroy-Medium", 13)});
    awakeLabel({font("HelveticaNeue-Medium", 13), "Nope"});
    awakeLabel({UIFont::italicSystemFontOfSize(13)});
    // One line for each kind of miss: an unsupported size, a font with no mapping, an unknown
    // variation, and a mapped face that is missing.
    for (const char* line : {
             "Unspecified font size for variation: Default 15pt (supported sizes: 13, 17)",
             "Unable to find font mapping for font: Gilroy-Medium of variation: Default",
             "Unconfigured font varation: Nope",
             "Missing mapped font: Missing-Face",
         }) {
        EXPECT_NE(std::string::npos, log.text().find(line)) << line;
    }
}

TEST_F(KEFontMappingTest, MappingWithoutAConfigurationLeavesFontsAndLogs) {
    // A null configuration makes nib labels keep their fonts, and the mapping logs that it was
    // used before being set up.
    KEFontMapping::mapFonts<KELabelFontMapping>(nullptr);
    LogCapture log;
    const auto label = awakeLabel({font("HelveticaNeue-Medium", 13)});
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("HelveticaNeue-Medium", label->font()->fontName());
    EXPECT_NE(std::string::npos,
              log.text().find("KELabelFontMapping used from a nib before being setup"));
}

// Mapping buttons leaves labels alone; a label made in code keeps its font when label mapping
// starts; and unmapping makes later nib labels keep theirs.
TEST_F(KEFontMappingTest, OnlyNibViewsOfAMappedClassChangeAndUnmappingStopsIt) {
    KEFontMapping::mapFonts<KEButtonFontMapping>(configuration());
    auto label = awakeLabel({font("HelveticaNeue-Medium", 13)});
    EXPECT_EQ("HelveticaNeue-Medium", label->font()->fontName());
    // Made in code, not from a nib.
    UILabel coded;
    coded.setFont(font("HelveticaNeue-Medium", 13));
    KEFontMapping::mapFonts<KELabelFontMapping>(configuration());
    EXPECT_EQ("HelveticaNeue-Medium", coded.font()->fontName());
    EXPECT_EQ("Gilroy-Medium", awakeLabel({font("HelveticaNeue-Medium", 13)})->font()->fontName());

    KEFontMapping::unmapFonts<KELabelFontMapping>();
    label = awakeLabel({font("HelveticaNeue-Medium", 13)});
    EXPECT_EQ("HelveticaNeue-Medium", label->font()->fontName());
}

// The view a nib makes, with its font set (through `setFont`) before it wakes, and its font after.
template <typename View>
std::shared_ptr<UIFont> awakeFont(
    const std::function<void(View&, std::shared_ptr<UIFont>)>& setFont,
    const std::function<std::shared_ptr<UIFont>(View&)>& font) {
    // The bold system font at 17 points hits the "System Bold" mapping in Default, so each class
    // should come out as Gilroy-SemiBold.
    UINib::registerNib(kNib, [setFont](UINibLoading& loading) {
        auto view = loading.make<View>();
        setFont(*view, UIFont::boldSystemFontOfSize(17));
        return std::vector<std::shared_ptr<NSObject>>{view};
    });
    auto view = std::dynamic_pointer_cast<View>(UINib::loadNibNamed(kNib, nullptr).firstView());
    // Null when the nib's first view is not a View, which the caller's assertion catches.
    return view ? font(*view) : nullptr;
}

// Each class is mapped separately, and each reads and writes the font its own way (a button
// through its title label).
TEST_F(KEFontMappingTest, ButtonsTextFieldsAndTextViewsHaveMappingsOfTheirOwn) {
    KEFontMapping::mapFonts<KEButtonFontMapping>(configuration());
    KEFontMapping::mapFonts<KETextFieldFontMapping>(configuration());
    KEFontMapping::mapFonts<KETextViewFontMapping>(configuration());
    const auto buttonFont =
        awakeFont<UIButton>([](UIButton& button, auto font) { button.titleLabel()->setFont(font); },
                            [](UIButton& button) { return button.titleLabel()->font(); });
    const auto fieldFont =
        awakeFont<UITextField>([](UITextField& field, auto font) { field.setFont(font); },
                               [](UITextField& field) { return field.font(); });
    const auto textViewFont =
        awakeFont<UITextView>([](UITextView& textView, auto font) { textView.setFont(font); },
                              [](UITextView& textView) { return textView.font(); });
    for (const auto& font : {buttonFont, fieldFont, textViewFont}) {
        ASSERT_NE(nullptr, font);
        EXPECT_EQ("Gilroy-SemiBold", font->fontName());
    }
}

TEST_F(KEFontMappingTest, SystemFamilyTraitsNameTheFontFromSystemVersionNine) {
    // Registers a condensed bold face that the label below is created with.
    UIFontFaceRegistry::shared().registerFace("HelveticaNeue-CondensedBold",
                                              {"Helvetica Neue", "Roboto Condensed", 700, false});
    KEFontMapping::mapFonts<KELabelFontMapping>(configuration());
    struct Case {
        const char* systemVersion;
        const char* expected;
    };
    for (const Case c :
         {Case{"9.3.0", "Gilroy-SemiBold"}, Case{"8.4", "HelveticaNeue-CondensedBold"}}) {
        // A profile is installed for each case; the fixture's destructor puts the phone profile
        // back.
        DeviceProfile profile = DeviceProfile::phone();
        profile.systemVersion = c.systemVersion;
        DeviceProfile::install(profile);
        const auto label = awakeLabel({font("HelveticaNeue-CondensedBold", 17)});
        // On 9.3.0 the face is mapped as System Bold to Gilroy-SemiBold; on 8.4 it keeps its own
        // name.
        EXPECT_EQ(c.expected, label->font()->fontName()) << c.systemVersion;
    }
}
