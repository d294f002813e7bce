/*
 * Edge insets in points and the rectangle they leave. UIEdgeInsetsInsetRect moves the origin in by
 * left and top and shrinks each axis by both of its insets, so {0, 0, 100, 50} with insets 10, 5,
 * 10, 5 gives {5, 10, 90, 30}.
 */
#pragma once

#include "platform/foundation/CGGeometry.h"

// Insets from each edge of a rectangle, in points.
struct UIEdgeInsets {
    CGFloat top = 0;
    CGFloat left = 0;
    CGFloat bottom = 0;
    CGFloat right = 0;
    bool operator==(const UIEdgeInsets&) const = default;
};

inline constexpr UIEdgeInsets UIEdgeInsetsZero{};

inline constexpr UIEdgeInsets UIEdgeInsetsMake(CGFloat top, CGFloat left, CGFloat bottom,
                                               CGFloat right) {
    return {top, left, bottom, right};
}

inline constexpr CGRect UIEdgeInsetsInsetRect(const CGRect& rect, const UIEdgeInsets& insets) {
    return {{rect.origin.x + insets.left, rect.origin.y + insets.top},
            {rect.size.width - insets.left - insets.right,
             rect.size.height - insets.top - insets.bottom}};
}
