#pragma once

#include <set>
#include <string>

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

// The fonts text is drawn from, as an app bundling its fonts has them: the installed sans
// families that write a language (the face map's families, "sans-serif" and a fallback for each
// living script, a serif one where no sans writes it) and the colour emoji, not every font on the
// machine. Pango sorts all of its fonts for each new font it is asked for, so the fewer it holds
// the sooner text is laid out. The machine's fontconfig rules (aliases, rendering options) still
// apply; a face mapped to a family left out is logged and drawn in another.
class AppFontMap {
  public:
    // Made on first use from the machine's font configuration.
    static PangoFontMap* shared();
    // Whether an installed font (its fontconfig pattern) is one the app draws with: a family
    // written for some language, not a serif, display or monospaced cut, or an emoji font.
    static bool drawsWith(FcPattern* font);
    // The families of `installed` the app's fonts hold: those of the fonts it draws with, and a
    // serif family that writes a language none of those does.
    static std::set<std::string> familiesDrawnFrom(FcFontSet* installed);
};
