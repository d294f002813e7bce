/*
 * Wraps a CGPath that takes every path-building call, and carries the stroke settings to draw it
 * with. The path is reached only through these calls and the CGPath() accessor.
 */
#pragma once

#include "platform/ui/CGPath.h"
#include "platform/ui/CGStrokeStyle.h"

// A path with the stroke settings it is drawn with.
class UIBezierPath {
  public:
    static UIBezierPath bezierPath() { return {}; }
    static UIBezierPath bezierPathWithRect(const CGRect& rect);
    static UIBezierPath bezierPathWithOvalInRect(const CGRect& rect);
    static UIBezierPath bezierPathWithRoundedRect(const CGRect& rect, CGFloat cornerRadius);
    static UIBezierPath bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
                                                CGFloat endAngle, bool clockwise);

    void moveToPoint(CGPoint point) { path_.moveToPoint(point); }
    void addLineToPoint(CGPoint point) { path_.addLineToPoint(point); }
    // The arguments come in as end, then control. CGPath takes them as control, then end.
    void addQuadCurveToPoint(CGPoint end, CGPoint control) {
        path_.addQuadCurveToPoint(control, end);
    }
    // The end point comes first here but last in the CGPath call.
    void addCurveToPoint(CGPoint end, CGPoint control1, CGPoint control2) {
        path_.addCurveToPoint(control1, control2, end);
    }
    void addArcWithCenter(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                          bool clockwise) {
        path_.addArc(center, radius, startAngle, endAngle, clockwise);
    }
    void closePath() { path_.closeSubpath(); }

    // A reference into this object, valid only while the UIBezierPath lives and unchanged.
    const ::CGPath& CGPath() const { return path_; }
    CGRect bounds() const { return path_.boundingBox(); }

    CGStrokeStyle stroke;

  private:
    ::CGPath path_;
};
