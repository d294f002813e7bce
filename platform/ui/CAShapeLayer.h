#pragma once

#include <optional>

#include "platform/ui/CALayer.h"
#include "platform/ui/CGPath.h"

// A layer that fills and strokes a path in its own coordinates, under its sublayers.
class CAShapeLayer : public CALayer {
  public:
    static std::shared_ptr<CAShapeLayer> layer() { return std::make_shared<CAShapeLayer>(); }

    std::optional<CGPath> path;
    CGColorRef fillColor = UIColor::blackColor();
    CGPathFillRule fillRule = CGPathFillRule::Winding;
    CGColorRef strokeColor;
    // The stroke's width, caps, joins and dashes.
    CGStrokeStyle stroke;
    // The part of the path's length that is stroked, as fractions (the fill takes the whole).
    CGFloat strokeStart = 0;
    CGFloat strokeEnd = 1;

    void drawInContext(CGContext& context) override;
    // The path with its stroke, which need not lie within the bounds.
    CGRect contentExtent(const CGRect& presentedBounds) const override;
};
