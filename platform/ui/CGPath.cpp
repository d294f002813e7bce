/*
 * Records a path as elements (move, line, cubic curve, close) plus the current point and the start
 * of the current subpath. Quadratics, arcs, rectangles and ellipses are all turned into these
 * elements. Lines and curves added to an empty path are preceded by a move, and close does nothing
 * on an empty path, so these methods never leave anything but a move first. The bounding box is
 * read from the element points, and trimming works on a flattening of every curve into straight
 * pieces.
 */
#include "platform/ui/CGPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CGPath CGPath::rect(const CGRect& rect) {
    CGPath path;
    path.addRect(rect);
    return path;
}

CGPath CGPath::ellipseInRect(const CGRect& rect) {
    CGPath path;
    const CGFloat rx = rect.size.width / 2;
    const CGFloat ry = rect.size.height / 2;
    const CGPoint center = {CGRectGetMidX(rect), CGRectGetMidY(rect)};
    // A unit circle of four cubic quarter arcs, scaled to the ellipse.
    constexpr CGFloat k = 0.5522847498307936;
    const auto at = [&](CGFloat x, CGFloat y) {
        return CGPoint{center.x + x * rx, center.y + y * ry};
    };
    path.moveToPoint(at(1, 0));
    path.addCurveToPoint(at(1, k), at(k, 1), at(0, 1));
    path.addCurveToPoint(at(-k, 1), at(-1, k), at(-1, 0));
    path.addCurveToPoint(at(-1, -k), at(-k, -1), at(0, -1));
    path.addCurveToPoint(at(k, -1), at(1, -k), at(1, 0));
    path.closeSubpath();
    return path;
}

CGPath CGPath::roundedRect(const CGRect& rect, CGFloat cornerRadius) {
    const CGFloat radius =
        std::clamp(cornerRadius, 0.0, std::min(rect.size.width, rect.size.height) / 2);
    if (radius == 0) {
        return CGPath::rect(rect);
    }
    constexpr CGFloat pi = std::numbers::pi;
    const CGFloat minX = CGRectGetMinX(rect), maxX = CGRectGetMaxX(rect);
    const CGFloat minY = CGRectGetMinY(rect), maxY = CGRectGetMaxY(rect);
    CGPath path;
    path.moveToPoint({minX + radius, minY});
    // Each arc turns a quarter, clockwise on screen. The line addArc draws to its start forms the
    // straight edge before it, and this first one draws the top edge.
    path.addArc({maxX - radius, minY + radius}, radius, -pi / 2, 0, true);
    path.addArc({maxX - radius, maxY - radius}, radius, 0, pi / 2, true);
    path.addArc({minX + radius, maxY - radius}, radius, pi / 2, pi, true);
    path.addArc({minX + radius, minY + radius}, radius, pi, 3 * pi / 2, true);
    path.closeSubpath();
    return path;
}

void CGPath::moveToPoint(CGPoint point) {
    elements_.push_back({ElementType::MoveToPoint, {point}});
    current_ = subpathStart_ = point;
}

void CGPath::addLineToPoint(CGPoint point) {
    if (elements_.empty()) {
        moveToPoint(current_);
    }
    elements_.push_back({ElementType::AddLineToPoint, {point}});
    current_ = point;
}

void CGPath::addQuadCurveToPoint(CGPoint control, CGPoint end) {
    const CGPoint start = current_;
    // The quadratic is raised to a cubic: each control point lies two thirds of the way from an
    // end to the quadratic's control. From (0, 0) via (3, 0) to (3, 3) this gives (2, 0) and (3,
    // 2).
    addCurveToPoint(
        {start.x + 2.0 / 3.0 * (control.x - start.x), start.y + 2.0 / 3.0 * (control.y - start.y)},
        {end.x + 2.0 / 3.0 * (control.x - end.x), end.y + 2.0 / 3.0 * (control.y - end.y)}, end);
}

void CGPath::addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint end) {
    if (elements_.empty()) {
        moveToPoint(current_);
    }
    elements_.push_back({ElementType::AddCurveToPoint, {control1, control2, end}});
    current_ = end;
}

void CGPath::addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                    bool clockwise) {
    constexpr CGFloat twoPi = 2 * std::numbers::pi;
    CGFloat sweep = endAngle - startAngle;
    // Brings the sweep into the requested direction. Going clockwise (increasing angle) from 3π/2
    // to 0 gives -3π/2, which becomes π/2.
    if (clockwise && sweep < 0) {
        sweep = std::fmod(sweep, twoPi) + twoPi;
    } else if (!clockwise && sweep > 0) {
        sweep = std::fmod(sweep, twoPi) - twoPi;
    }
    const auto pointAt = [&](CGFloat angle) {
        return CGPoint{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
    };
    if (elements_.empty()) {
        moveToPoint(pointAt(startAngle));
    } else {
        addLineToPoint(pointAt(startAngle));
    }
    // Quarter turns at most per cubic curve keep the approximation within a fraction of a pixel.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (twoPi / 4))));
    const CGFloat step = sweep / segments;
    // Each curve's control points lie along the tangents at its ends, at 4/3 tan(step/4) times the
    // radius. A zero sweep makes one curve of zero length.
    const CGFloat k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    CGFloat angle = startAngle;
    for (int segment = 0; segment < segments; ++segment) {
        const CGFloat next = angle + step;
        const CGPoint from = pointAt(angle);
        const CGPoint to = pointAt(next);
        addCurveToPoint({from.x - k * std::sin(angle), from.y + k * std::cos(angle)},
                        {to.x + k * std::sin(next), to.y - k * std::cos(next)}, to);
        angle = next;
    }
}

void CGPath::addRect(const CGRect& rect) {
    moveToPoint(rect.origin);
    addLineToPoint({CGRectGetMaxX(rect), CGRectGetMinY(rect)});
    addLineToPoint({CGRectGetMaxX(rect), CGRectGetMaxY(rect)});
    addLineToPoint({CGRectGetMinX(rect), CGRectGetMaxY(rect)});
    closeSubpath();
}

void CGPath::closeSubpath() {
    if (elements_.empty()) {
        return;
    }
    elements_.push_back({ElementType::CloseSubpath, {}});
    current_ = subpathStart_;
}

CGRect CGPath::boundingBox() const {
    bool any = false;
    CGFloat minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Element& element : elements_) {
        // A curve contributes all three points, control points included, so the box can be larger
        // than the curve. An empty path gives a zero rectangle at the origin.
        const int count = element.type == ElementType::AddCurveToPoint ? 3
                          : element.type == ElementType::CloseSubpath  ? 0
                                                                       : 1;
        for (int i = 0; i < count; ++i) {
            const CGPoint p = element.points[i];
            minX = any ? std::min(minX, p.x) : p.x;
            maxX = any ? std::max(maxX, p.x) : p.x;
            minY = any ? std::min(minY, p.y) : p.y;
            maxY = any ? std::max(maxY, p.y) : p.y;
            any = true;
        }
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

namespace {

// Enough straight pieces per cubic curve for a smooth stroke at screen sizes.
constexpr int kCurvePieces = 24;

CGPoint pointOnCurve(CGPoint p0, const std::array<CGPoint, 3>& p, CGFloat t) {
    const CGFloat u = 1 - t;
    const CGFloat a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p[0].x + c * p[1].x + d * p[2].x,
            a * p0.y + b * p[0].y + c * p[1].y + d * p[2].y};
}

// The path as polylines, one per subpath.
std::vector<std::vector<CGPoint>> flatten(const std::vector<CGPath::Element>& elements) {
    std::vector<std::vector<CGPoint>> lines;
    CGPoint current{}, start{};
    for (const auto& element : elements) {
        switch (element.type) {
            case CGPath::ElementType::MoveToPoint:
                current = start = element.points[0];
                lines.push_back({current});
                break;
            case CGPath::ElementType::AddLineToPoint:
                current = element.points[0];
                lines.back().push_back(current);
                break;
            case CGPath::ElementType::AddCurveToPoint:
                // Pieces start at t = 1/24 because the curve's start is already the polyline's
                // last point.
                for (int piece = 1; piece <= kCurvePieces; ++piece) {
                    lines.back().push_back(pointOnCurve(
                        current, element.points, static_cast<CGFloat>(piece) / kCurvePieces));
                }
                current = element.points[2];
                break;
            case CGPath::ElementType::CloseSubpath:
                // Closing adds a segment back to the subpath's start, and trimming treats it like
                // any other length.
                lines.back().push_back(start);
                current = start;
                break;
        }
    }
    return lines;
}

}  // namespace

CGPath CGPath::trimmed(CGFloat start, CGFloat end) const {
    const auto lines = flatten(elements_);
    CGFloat total = 0;
    for (const auto& line : lines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
        }
    }
    CGPath path;
    // The fractions are clamped to 0..1 and turned into distances along the flattened length. An
    // empty or reversed range gives an empty path.
    const CGFloat from = std::clamp(start, 0.0, 1.0) * total;
    const CGFloat to = std::clamp(end, 0.0, 1.0) * total;
    if (!(to > from)) {
        return path;
    }
    CGFloat walked = 0;
    for (const auto& line : lines) {
        bool drawing = false;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const CGPoint a = line[i - 1], b = line[i];
            const CGFloat length = std::hypot(b.x - a.x, b.y - a.y);
            // Keeps only the part of this segment inside [from, to]. For a closed 10 x 10 square
            // trimmed from 0.25 to 0.75 (distances 10 to 30), the first edge gives nothing. The
            // second opens the result at (10, 0) and draws to (10, 10), and the third continues to
            // (0, 10).
            const CGFloat lo = std::max(from, walked), hi = std::min(to, walked + length);
            if (length > 0 && hi > lo) {
                const auto at = [&](CGFloat distance) {
                    const CGFloat t = (distance - walked) / length;
                    return CGPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                };
                if (!drawing) {
                    path.moveToPoint(at(lo));
                    drawing = true;
                }
                path.addLineToPoint(at(hi));
            } else {
                // A segment outside the range, or of zero length, ends the run, so the next piece
                // inside opens a new subpath. Each polyline also starts a fresh run.
                drawing = false;
            }
            walked += length;
        }
    }
    return path;
}
