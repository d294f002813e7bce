#pragma once

#include <memory>
#include <optional>

#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/NSShadow.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIFont.h"

// The attributes of a stretch of attributed text; each one unset is absent from the platform's
// attribute dictionary.
struct NSTextAttributes {
    std::shared_ptr<UIFont> font;                    // NSFontAttributeName
    std::shared_ptr<UIColor> foregroundColor;        // NSForegroundColorAttributeName
    std::optional<NSParagraphStyle> paragraphStyle;  // NSParagraphStyleAttributeName
    std::optional<NSShadow> shadow;                  // NSShadowAttributeName

    bool empty() const { return !font && !foregroundColor && !paragraphStyle && !shadow; }
    // Equal values: fonts and colours are compared by what they are, not by identity.
    bool isEqual(const NSTextAttributes& other) const;
};
