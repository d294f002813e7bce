/*
 * Checks how UIFont resolves names to faces held by the shared UIFontFaceRegistry: faces from the
 * bundle's face map, faces registered in code, and system faces picked by weight and style.
 * Because the registry is shared, the fixture resets it after each test so that one test's faces
 * do not reach the next.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSBundle.h"
#include "platform/ui/UIFont.h"
#include "tests/platform/foundation/ScopedEnvironment.h"
#include "tests/platform/foundation/TemporaryFolder.h"

class UIFontTest : public testing::Test {
  protected:
    void TearDown() override { UIFontFaceRegistry::shared().reset(); }
};

TEST_F(UIFontTest, TheAppsFacesAreRegisteredFromTheFaceMap) {
    struct Case {
        const char* name;
        const char* family;
        int weight;
    };
    // Each name must resolve to the drawing family and weight given for it in the face map read
    // from the bundle.
    const Case cases[] = {
        {"Gilroy-SemiBold", "Inter", 600},
        {"Gilroy-Medium", "Inter", 500},
        {"HelveticaNeueLT-MediumCond", "Roboto Condensed", 500},
        {"HelveticaNeue-Light", "Roboto", 300},
        {"HelveticaNeue", "Roboto", 400},
        {"HelveticaNeue-Medium", "Roboto", 500},
        {"HelveticaNeue-Bold", "Roboto", 700},
    };
    for (const Case& c : cases) {
        const auto font = UIFont::fontWithName(c.name, 18);
        ASSERT_NE(nullptr, font) << c.name;
        EXPECT_EQ(c.name, font->fontName());
        EXPECT_EQ(18, font->pointSize());
        EXPECT_EQ(c.family, font->face().drawingFamily) << c.name;
        EXPECT_EQ(c.weight, font->face().weight) << c.name;
    }
}

TEST_F(UIFontTest, AnUnregisteredFaceAnswersNothing) {
    EXPECT_EQ(nullptr, UIFont::fontWithName("Gilroy-Bold", 18));
    // An empty name answers null like an unknown one.
    EXPECT_EQ(nullptr, UIFont::fontWithName("", 18));
}

TEST_F(UIFontTest, SystemFontsTakeTheNearestSystemFace) {
    EXPECT_EQ("HelveticaNeue", UIFont::systemFontOfSize(12)->fontName());
    EXPECT_EQ("HelveticaNeue-Bold", UIFont::boldSystemFontOfSize(12)->fontName());
    // Semibold has no face of its own, so the nearest, Medium, answers.
    EXPECT_EQ("HelveticaNeue-Medium",
              UIFont::systemFontOfSize(12, UIFontWeightSemibold)->fontName());
    EXPECT_EQ("HelveticaNeue-Italic", UIFont::italicSystemFontOfSize(12)->fontName());
}

TEST_F(UIFontTest, WithoutAFaceMapOnlyTheSystemFontsAnswer) {
    TemporaryFolder bundle;
    // Points resources at an empty folder; the bundle and registry are reset so the registry is
    // built again from that bundle, which has no face map.
    ScopedEnvironment resources("LUMORA_RESOURCES_DIR", bundle.path().string());
    NSBundle::resetMainBundle();
    UIFontFaceRegistry::shared().reset();

    EXPECT_EQ(nullptr, UIFont::fontWithName("Gilroy-SemiBold", 18));
    const auto font = UIFont::systemFontOfSize(10, UIFontWeightBold);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(10, font->pointSize());
    // System faces still answer, at the asked size and weight.
    EXPECT_EQ(UIFontWeightBold, font->face().weight);
    NSBundle::resetMainBundle();
}

TEST_F(UIFontTest, RegisteredFacesAreFoundByName) {
    // The first field is the family name and the last marks the face italic.
    UIFontFaceRegistry::shared().registerFace("Test-Face", {"Test", "DejaVu Sans", 700, true});
    const auto font = UIFont::fontWithName("Test-Face", 9);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("Test", font->familyName());
    EXPECT_TRUE(font->face().italic);
    // Resizing gives a font equal to one looked up by name at the new size.
    EXPECT_TRUE(font->fontWithSize(20)->isEqual(*UIFont::fontWithName("Test-Face", 20)));
}
