#pragma once

#include "corelib/FontMapping/KEFontMapping.h"
#include "platform/ui/UITextView.h"

// Remaps the fonts of text views.
class KETextViewFontMapping : public KEFontPropertyMapping<UITextView> {};
