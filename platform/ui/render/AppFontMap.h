#pragma once

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

// The fonts text is drawn from, as an app bundling its fonts has them: the installed sans
// families that write a language (the face map's families, "sans-serif" and a fallback for each
// living script), not every font on the machine. Pango sorts all of its fonts for each new font
// it is asked for, so the fewer it holds the sooner text is laid out. The machine's fontconfig
// rules (aliases, rendering options) still apply; a face mapped to a family left out is logged
// and drawn in another.
class AppFontMap {
  public:
    // Made on first use from the machine's font configuration.
    static PangoFontMap* shared();
    // Whether an installed font (its fontconfig pattern) is one the app draws with: a family
    // written for some language, not a serif, display or monospaced cut.
    static bool drawsWith(FcPattern* font);
};
