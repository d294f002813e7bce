/*
 * Tests which installed font families AppFontMap lets text draw with. Helpers turn a small Font
 * description into a fontconfig pattern so family, language and spacing rules can be tried without
 * real font files. drawsWith judges one pattern on its own, familiesDrawnFrom judges a whole set
 * where one family can rule out another, and the last test compares the map AppFontMap::shared
 * returns with Pango's default map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include <pango/pangocairo.h>

#include "platform/ui/render/AppFontMap.h"

namespace {

struct Font {
    const char* family;
    const char* languages;  // fontconfig's "|"-separated codes; empty for none
    // Cases set FC_MONO to try the monospaced rules.
    int spacing = FC_PROPORTIONAL;
};

// Builds a pattern holding only family, language set and spacing; the caller owns it and must
// destroy it or hand it to a font set.
FcPattern* patternOf(const Font& font) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family));
    FcLangSet* languages = FcLangSetCreate();
    std::string codes = font.languages;
    // Splits on '|': after the last code find gives npos, which min turns into the end. "en|fr|de"
    // yields en, fr and de, leaving start at 9 and ending the loop; an empty string adds no
    // language at all.
    for (std::size_t start = 0; start < codes.size();) {
        const std::size_t end = std::min(codes.find('|', start), codes.size());
        FcLangSetAdd(languages,
                     reinterpret_cast<const FcChar8*>(codes.substr(start, end - start).c_str()));
        start = end + 1;
    }
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    // The pattern keeps its own copy of the set, so this one is freed here.
    FcLangSetDestroy(languages);
    FcPatternAddInteger(pattern, FC_SPACING, font.spacing);
    return pattern;
}

bool drawsWith(const Font& font) {
    FcPattern* pattern = patternOf(font);
    const bool drawn = AppFontMap::drawsWith(pattern);
    FcPatternDestroy(pattern);
    return drawn;
}

std::set<std::string> familiesDrawnFrom(std::initializer_list<Font> fonts) {
    FcFontSet* installed = FcFontSetCreate();
    for (const Font& font : fonts) {
        // The font set takes ownership of each pattern and frees them all in FcFontSetDestroy.
        FcFontSetAdd(installed, patternOf(font));
    }
    auto families = AppFontMap::familiesDrawnFrom(installed);
    FcFontSetDestroy(installed);
    return families;
}

std::set<std::string> familiesOf(PangoFontMap* map) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    // The array is allocated for the caller and freed with g_free; the family objects in it stay
    // with the map.
    pango_font_map_list_families(map, &families, &count);
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.insert(pango_font_family_get_name(families[i]));
    }
    g_free(families);
    return names;
}

}  // namespace

TEST(AppFontMapTest, KeepsTheSansFamiliesThatWriteALanguage) {
    struct Case {
        Font font;
        bool drawn;
    };
    for (const auto& c : {
             // A family is kept only if it is a plain sans cut that lists a language: serif,
             // display and mono cuts and families with no language are refused, with emoji as the
             // exception to the mono rule.
             Case{{"Inter", "en|fr|de"}, true},
             Case{{"Roboto Condensed", "en"}, true},
             Case{{"Noto Sans CJK JP", "ja|zh-cn"}, true},
             Case{{"Noto Sans Arabic", "ar|fa"}, true},
             Case{{"Noto Serif", "en"}, false},
             Case{{"DejaVu Serif Condensed", "en"}, false},
             Case{{"Inter Display", "en"}, false},
             Case{{"Noto Sans Mono CJK JP", "ja"}, false},
             Case{{"DejaVu Sans Code", "en", FC_MONO}, false},
             // Historic scripts fontconfig has no language for.
             Case{{"Noto Sans Cuneiform", ""}, false},
             // Words, not letters, name a cut.
             Case{{"Monotype Sans", "en"}, true},
             Case{{"Monotype Sans Mono", "en"}, false},
             // Emoji fonts call themselves monospaced.
             Case{{"Noto Color Emoji", "und-zsye", FC_MONO}, true},
         }) {
        SCOPED_TRACE(c.font.family);
        EXPECT_EQ(drawsWith(c.font), c.drawn);
    }
}

TEST(AppFontMapTest, KeepsASerifOnlyForALanguageNoSansWrites) {
    // Inter covers en and Noto Sans Thai covers th, so those two serifs drop; no sans writes bo or
    // dz, so Noto Serif Tibetan stays. Noto Serif Display drops even though no sans writes km,
    // because display cuts are refused in any case.
    EXPECT_EQ(familiesDrawnFrom({{"Inter", "en|fr"},
                                 {"Noto Sans Thai", "th"},
                                 {"Noto Serif", "en"},
                                 {"Noto Serif Thai", "th"},
                                 {"Noto Serif Tibetan", "bo|dz"},
                                 {"Noto Serif Display", "km"},
                                 {"Noto Sans Cuneiform", ""}}),
              (std::set<std::string>{"Inter", "Noto Sans Thai", "Noto Serif Tibetan"}));
}

TEST(AppFontMapTest, HoldsTheFaceMapsFamiliesAndFallbacksButNotEveryInstalledFont) {
    const auto families = familiesOf(AppFontMap::shared());
    for (const char* family :
         {"Inter", "Roboto", "Roboto Condensed", "Noto Sans", "Noto Sans CJK JP",
          "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Thai", "Noto Sans Devanagari",
          "Noto Serif Tibetan", "Noto Color Emoji"}) {
        EXPECT_TRUE(families.contains(family)) << family;
    }
    for (const char* family : {"Noto Serif", "DejaVu Serif", "Inter Display", "Noto Sans Mono"}) {
        EXPECT_FALSE(families.contains(family)) << family;
    }
    // Holding fewer than half of the default map's families shows this map is a filtered choice,
    // not everything installed.
    EXPECT_LT(families.size(), familiesOf(pango_cairo_font_map_get_default()).size() / 2);
}
