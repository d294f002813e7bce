/*
 * Whole-pixel rectangles kept as four edges, with helpers for damage and coverage maths. Any
 * rectangle whose right is not past its left, or whose bottom is not below its top, counts as
 * empty. Set operations treat empty as nothing. enclosing and inside turn fractional device
 * rectangles into pixel edges, rounding outward or inward, through fromEdges.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/foundation/CGGeometry.h"

// A rectangle of whole device pixels, edges exclusive on the right and bottom.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    // Multiplied as long so that 50000 × 50000 pixels does not overflow int.
    long area() const { return empty() ? 0 : long(right - left) * (bottom - top); }
    bool intersects(const PixelRect& other) const {
        return !empty() && !other.empty() && left < other.right && other.left < right &&
               top < other.bottom && other.top < bottom;
    }
    bool contains(const PixelRect& other) const {
        // An empty rectangle is contained in anything, even an empty one.
        return other.empty() || (!empty() && left <= other.left && top <= other.top &&
                                 right >= other.right && bottom >= other.bottom);
    }
    PixelRect intersection(const PixelRect& other) const {
        // Disjoint rectangles give edges that cross, which empty() then reports.
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    PixelRect united(const PixelRect& other) const {
        if (empty()) {
            return other;
        }
        if (other.empty()) {
            return *this;
        }
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    PixelRect outset(int pixels) const {
        // An empty rectangle stays as it is; negative pixels shrink the rectangle.
        return empty() ? *this
                       : PixelRect{left - pixels, top - pixels, right + pixels, bottom + pixels};
    }
    bool operator==(const PixelRect&) const = default;

    // The pixels `rect` (in device pixels) touches; nothing for a rectangle that is not a number.
    static PixelRect enclosing(const CGRect& rect) {
        return fromEdges(std::floor(CGRectGetMinX(rect)), std::floor(CGRectGetMinY(rect)),
                         std::ceil(CGRectGetMaxX(rect)), std::ceil(CGRectGetMaxY(rect)));
    }
    // The pixels wholly inside `rect`.
    static PixelRect inside(const CGRect& rect) {
        return fromEdges(std::ceil(CGRectGetMinX(rect)), std::ceil(CGRectGetMinY(rect)),
                         std::floor(CGRectGetMaxX(rect)), std::floor(CGRectGetMaxY(rect)));
    }

  private:
    static PixelRect fromEdges(double left, double top, double right, double bottom) {
        // Negated, so NaN edges fail too. inside of 10.2 to 10.8 gives 11 and 10, edges that
        // cross, and so empty.
        if (!(left <= right) || !(top <= bottom)) {
            return {};
        }
        const auto edge = [](double value) {
            static constexpr double kFar = 1 << 24;
            // Clamped to 2^24 so that the cast is defined for infinite or huge edges.
            return static_cast<int>(std::clamp(value, -kFar, kFar));
        };
        return {edge(left), edge(top), edge(right), edge(bottom)};
    }
};
