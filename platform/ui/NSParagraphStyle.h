#pragma once

#include "platform/foundation/CGGeometry.h"

enum class NSTextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

enum class NSLineBreakMode {
    ByWordWrapping = 0,
    ByCharWrapping,
    ByClipping,
    ByTruncatingHead,
    ByTruncatingTail,
    ByTruncatingMiddle,
};

// How the lines of a paragraph are laid out. Zero line heights mean "as the font has it".
struct NSParagraphStyle {
    CGFloat minimumLineHeight = 0;
    CGFloat maximumLineHeight = 0;
    CGFloat lineSpacing = 0;
    NSTextAlignment alignment = NSTextAlignment::Natural;
    NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;
    bool operator==(const NSParagraphStyle&) const = default;
};
