#pragma once

#include <array>
#include <vector>

#include "platform/foundation/CGGeometry.h"

// A path kept as straight lines and cubic curves only: arcs, ellipses and quadratic curves are
// turned into cubic curves as they are added, so a drawing context needs no more than that.
class CGPath {
  public:
    enum class ElementType { MoveToPoint, AddLineToPoint, AddCurveToPoint, CloseSubpath };
    struct Element {
        ElementType type;
        // MoveToPoint and AddLineToPoint use points[0]; AddCurveToPoint: two controls then the end.
        std::array<CGPoint, 3> points;
        bool operator==(const Element&) const = default;
    };

    static CGPath rect(const CGRect& rect);
    static CGPath ellipseInRect(const CGRect& rect);
    // Corner radii larger than half the rectangle's side are reduced to it.
    static CGPath roundedRect(const CGRect& rect, CGFloat cornerRadius);

    void moveToPoint(CGPoint point);
    void addLineToPoint(CGPoint point);
    void addQuadCurveToPoint(CGPoint control, CGPoint end);
    void addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint end);
    // Angles in radians from the x axis; `clockwise` on screen means growing angles (y is down).
    // Starts with a line from the current point, or a move when the path is empty.
    void addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                bool clockwise);
    void addRect(const CGRect& rect);
    void closeSubpath();

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    CGPoint currentPoint() const { return current_; }
    // The smallest rectangle holding every point of the path, control points included.
    CGRect boundingBox() const;
    // The part of the path from fraction `start` to `end` of its length (each clamped to 0..1),
    // curves flattened to lines; what a shape layer strokes for its stroke start and end.
    CGPath trimmed(CGFloat start, CGFloat end) const;

    bool operator==(const CGPath& other) const { return elements_ == other.elements_; }

  private:
    std::vector<Element> elements_;
    CGPoint current_;
    CGPoint subpathStart_;
};
