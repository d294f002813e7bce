/*
 * Plain point, size and rectangle value types with free functions for their edges, centre,
 * containment, intersection, inset and offset. No function normalizes a negative size.
 */
#pragma once

// The platform's plane geometry in points.
using CGFloat = double;

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    bool operator==(const CGPoint&) const = default;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
    bool operator==(const CGSize&) const = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    bool operator==(const CGRect&) const = default;
};

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGRect CGRectZero{};

inline constexpr CGPoint CGPointMake(CGFloat x, CGFloat y) {
    return {x, y};
}
inline constexpr CGSize CGSizeMake(CGFloat width, CGFloat height) {
    return {width, height};
}
inline constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
    return {{x, y}, {width, height}};
}

inline constexpr CGFloat CGRectGetMinX(const CGRect& rect) {
    return rect.origin.x;
}
inline constexpr CGFloat CGRectGetMinY(const CGRect& rect) {
    return rect.origin.y;
}
inline constexpr CGFloat CGRectGetMidX(const CGRect& rect) {
    return rect.origin.x + rect.size.width / 2;
}
inline constexpr CGFloat CGRectGetMidY(const CGRect& rect) {
    return rect.origin.y + rect.size.height / 2;
}
inline constexpr CGFloat CGRectGetMaxX(const CGRect& rect) {
    return rect.origin.x + rect.size.width;
}
inline constexpr CGFloat CGRectGetMaxY(const CGRect& rect) {
    return rect.origin.y + rect.size.height;
}
inline constexpr CGFloat CGRectGetWidth(const CGRect& rect) {
    return rect.size.width;
}
inline constexpr CGFloat CGRectGetHeight(const CGRect& rect) {
    return rect.size.height;
}
inline constexpr bool CGRectIsEmpty(const CGRect& rect) {
    // A zero or negative width or height counts as empty. This includes what an over-large
    // CGRectInset produces.
    return rect.size.width <= 0 || rect.size.height <= 0;
}
// Inside means on the minimum edges or between them and the maximum edges (not on those).
inline constexpr bool CGRectContainsPoint(const CGRect& rect, const CGPoint& point) {
    // For rect (0,0,10,10), point (0,0) is inside but (10,5) is not.
    return point.x >= CGRectGetMinX(rect) && point.x < CGRectGetMaxX(rect) &&
           point.y >= CGRectGetMinY(rect) && point.y < CGRectGetMaxY(rect);
}
inline constexpr bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) {
    // The comparisons are strict, so rects that only touch do not intersect: (0,0,10,10) and
    // (10,0,5,5) give false. An empty rect never intersects anything.
    return !CGRectIsEmpty(a) && !CGRectIsEmpty(b) && CGRectGetMinX(a) < CGRectGetMaxX(b) &&
           CGRectGetMinX(b) < CGRectGetMaxX(a) && CGRectGetMinY(a) < CGRectGetMaxY(b) &&
           CGRectGetMinY(b) < CGRectGetMaxY(a);
}
inline constexpr CGRect CGRectInset(const CGRect& rect, CGFloat dx, CGFloat dy) {
    // A positive inset shrinks each side. For (0,0,10,10) with an inset of 2,2 the result is
    // (2,2,6,6). With an inset of 6 the width becomes -2, which CGRectIsEmpty reports as empty.
    return {{rect.origin.x + dx, rect.origin.y + dy},
            {rect.size.width - 2 * dx, rect.size.height - 2 * dy}};
}
inline constexpr CGRect CGRectOffset(const CGRect& rect, CGFloat dx, CGFloat dy) {
    // Only the origin moves. The size is kept as it is, negative or not.
    return {{rect.origin.x + dx, rect.origin.y + dy}, rect.size};
}
