/*
 * Factory functions that each start an empty UIBezierPath and give it one shape: a rectangle, an
 * oval, a rounded rectangle or an arc. The stroke keeps its default.
 */
#include "platform/ui/UIBezierPath.h"

UIBezierPath UIBezierPath::bezierPathWithRect(const CGRect& rect) {
    UIBezierPath path;
    path.path_ = ::CGPath::rect(rect);
    return path;
}

UIBezierPath UIBezierPath::bezierPathWithOvalInRect(const CGRect& rect) {
    UIBezierPath path;
    path.path_ = ::CGPath::ellipseInRect(rect);
    return path;
}

UIBezierPath UIBezierPath::bezierPathWithRoundedRect(const CGRect& rect, CGFloat cornerRadius) {
    UIBezierPath path;
    path.path_ = ::CGPath::roundedRect(rect, cornerRadius);
    return path;
}

UIBezierPath UIBezierPath::bezierPathWithArcCenter(CGPoint center, CGFloat radius,
                                                   CGFloat startAngle, CGFloat endAngle,
                                                   bool clockwise) {
    UIBezierPath path;
    // The arc is added to a fresh, empty path, unlike the other shapes, which take a whole CGPath
    // built for them.
    path.path_.addArc(center, radius, startAngle, endAngle, clockwise);
    return path;
}
