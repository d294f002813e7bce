#pragma once

#include "corelib/FontMapping/KEFontMapping.h"
#include "platform/ui/UITextField.h"

// Remaps the fonts of text fields.
class KETextFieldFontMapping : public KEFontPropertyMapping<UITextField> {};
