#pragma once

#include "corelib/FontMapping/KEFontMapping.h"
#include "platform/ui/UILabel.h"

// Remaps the fonts of labels.
class KELabelFontMapping : public KEFontMappingOf<UILabel> {
  protected:
    std::shared_ptr<UIFont> font(UILabel& label) const override { return label.font(); }
    void setFont(UILabel& label, std::shared_ptr<UIFont> font) const override {
        label.setFont(std::move(font));
    }
};
