/*
 * Picks the installed fonts text is drawn from and hands Pango a font map that holds only them.
 * appConfig reads the machine's current fontconfig setup and asks familiesDrawnFrom for the chosen
 * families; drawsWith decides font by font. It then builds a new configuration from the machine's
 * own rule files plus a generated rule admitting just those families. shared makes that map once
 * and gives it this configuration; when the configuration can't be made, the map keeps
 * fontconfig's own set of fonts.
 */
#include "platform/ui/render/AppFontMap.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "platform/foundation/Log.h"

namespace {

// Whether one of the words of `family` is among `words`.
bool namesAnyOf(std::string_view family, std::initializer_list<std::string_view> words) {
    // Splits on single spaces and compares whole words, so "Noto Serif Tibetan" matches "Serif"
    // but "Notoserif" does not. When no space is left, find gives npos, min clamps the end to the
    // size, and end + 1 ends the loop.
    for (std::size_t start = 0; start < family.size();) {
        const std::size_t end = std::min(family.find(' ', start), family.size());
        if (std::find(words.begin(), words.end(), family.substr(start, end - start)) !=
            words.end()) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string escapedForXml(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// A fontconfig rule admitting only the fonts of `families` into a configuration's font set.
std::string selection(const std::set<std::string>& families) {
    // An empty pattern inside rejectfont matches every font. The acceptfont patterns then let back
    // in each listed family, so the configuration's font set holds those families alone.
    std::string rule = "<fontconfig><selectfont><rejectfont><pattern/></rejectfont><acceptfont>";
    for (const std::string& family : families) {
        rule += "<pattern><patelt name=\"family\"><string>" + escapedForXml(family) +
                "</string></patelt></pattern>";
    }
    return rule + "</acceptfont></selectfont></fontconfig>";
}

FcConfig* appConfig() {
    // Passing null takes a reference to fontconfig's current configuration, so the machine's
    // installed fonts can be read before the app's own configuration exists.
    FcConfig* machine = FcConfigReference(nullptr);
    std::set<std::string> families;
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        if (FcFontSet* fonts = FcConfigGetFonts(machine, set)) {
            families.merge(AppFontMap::familiesDrawnFrom(fonts));
        }
    }
    FcConfigDestroy(machine);

    FcConfig* config = FcConfigCreate();
    const std::string rule = selection(families);
    // Each step must succeed in order: the machine's default rule files (aliases, rendering
    // options), then the generated selection rule, then building the font set under both.
    if (!FcConfigParseAndLoad(config, nullptr, FcTrue) ||
        !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rule.c_str()),
                                        FcTrue) ||
        !FcConfigBuildFonts(config)) {
        // Text is still drawn, from every installed font.
        LOG_ERROR("The app's font configuration could not be made; drawing from all fonts");
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

}  // namespace

PangoFontMap* AppFontMap::shared() {
    // The lambda runs once on the first call, and each later call returns that same map.
    static PangoFontMap* map = [] {
        PangoFontMap* made = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        if (FcConfig* config = appConfig()) {
            // Only this function's reference is dropped; the map keeps the configuration it was
            // given.
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(made), config);
            FcConfigDestroy(config);
        }
        return made;
    }();
    return map;
}

namespace {

std::string familyOf(FcPattern* font) {
    FcChar8* family = nullptr;
    return FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
               ? reinterpret_cast<const char*>(family)
               : "";
}

// The languages a font writes; none when it names none.
FcLangSet* languagesOf(FcPattern* font) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch ? languages : nullptr;
}

bool writesALanguage(FcPattern* font) {
    FcLangSet* languages = languagesOf(font);
    if (!languages) {
        return false;
    }
    // The set of language tags is copied out and walked only far enough to see that it holds one
    // entry; both the copy and its iterator are freed.
    FcStrSet* written = FcLangSetGetLangs(languages);
    FcStrList* list = FcStrListCreate(written);
    const bool writes = FcStrListNext(list) != nullptr;
    FcStrListDone(list);
    FcStrSetDestroy(written);
    return writes;
}

// Emoji fonts name themselves monospaced (every emoji is one square), so only this tells them.
bool writesEmoji(FcPattern* font) {
    FcLangSet* languages = languagesOf(font);
    return languages &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("und-zsye")) == FcLangEqual;
}

}  // namespace

bool AppFontMap::drawsWith(FcPattern* font) {
    // If the pattern names no spacing, FcPatternGetInteger leaves this at proportional. Below
    // FC_MONO lets proportional and dual-width fonts through and turns away monospaced and
    // charcell ones.
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    return writesEmoji(font) || (writesALanguage(font) && spacing < FC_MONO &&
                                 !namesAnyOf(familyOf(font), {"Serif", "Display", "Mono"}));
}

std::set<std::string> AppFontMap::familiesDrawnFrom(FcFontSet* installed) {
    std::set<std::string> families;
    FcLangSet* written = FcLangSetCreate();
    for (int i = 0; i < installed->nfont; ++i) {
        if (drawsWith(installed->fonts[i])) {
            families.insert(familyOf(installed->fonts[i]));
            // The union is a new set, so the old one is freed and replaced. The languages here are
            // never null, because drawsWith only admits fonts that name languages.
            FcLangSet* both = FcLangSetUnion(written, languagesOf(installed->fonts[i]));
            FcLangSetDestroy(written);
            written = both;
        }
    }
    // A script only a serif writes (Tibetan, with Noto's fonts) keeps that serif.
    for (int i = 0; i < installed->nfont; ++i) {
        FcPattern* font = installed->fonts[i];
        const std::string family = familyOf(font);
        // Serif families are kept only when their languages are not all already written by a
        // chosen font; display and monospaced serif cuts are still left out.
        if (writesALanguage(font) && namesAnyOf(family, {"Serif"}) &&
            !namesAnyOf(family, {"Display", "Mono"}) &&
            !FcLangSetContains(written, languagesOf(font))) {
            families.insert(family);
        }
    }
    FcLangSetDestroy(written);
    return families;
}
