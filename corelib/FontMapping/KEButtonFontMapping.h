/*
 * Lets font mapping handle buttons: a button is matched by its own class, and the font read and
 * replaced is its title label's.
 */
#pragma once

#include "corelib/FontMapping/KEFontMapping.h"
#include "platform/ui/UIButton.h"

// Remaps the fonts of buttons' title labels.
class KEButtonFontMapping : public KEFontMappingOf<UIButton> {
  protected:
    std::shared_ptr<UIFont> font(UIButton& button) const override {
        return button.titleLabel()->font();
    }
    void setFont(UIButton& button, std::shared_ptr<UIFont> font) const override {
        button.titleLabel()->setFont(std::move(font));
    }
};
