#pragma once

#include "corelib/FontMapping/KEFontMapping.h"
#include "platform/ui/UILabel.h"

// Remaps the fonts of labels.
class KELabelFontMapping : public KEFontPropertyMapping<UILabel> {};
