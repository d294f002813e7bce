/*
 * Paints a shape layer's path, fill first and then the stroke cut to its presented range, and
 * reports how far that painting reaches.
 */
#include "platform/ui/CAShapeLayer.h"

void CAShapeLayer::drawInContext(CGContext& context) {
    if (!path || path->isEmpty()) {
        return;
    }
    if (fillColor && fillColor->alpha() > 0) {
        context.fillPath(*path, *fillColor, fillRule);
    }
    // Read through the presentation, so animations of these keys trim the stroke as it is drawn.
    const CGFloat strokeStart = presentationValue("strokeStart", this->strokeStart);
    const CGFloat strokeEnd = presentationValue("strokeEnd", this->strokeEnd);
    if (strokeColor && strokeColor->alpha() > 0 && stroke.lineWidth > 0) {
        if (strokeStart <= 0 && strokeEnd >= 1) {
            context.strokePath(*path, *strokeColor, stroke);
        } else if (const auto part = path->trimmed(strokeStart, strokeEnd); !part.isEmpty()) {
            context.strokePath(part, *strokeColor, stroke);
        }
    }
}

CGRect CAShapeLayer::contentExtent(const CGRect& presentedBounds) const {
    if (!path || path->isEmpty()) {
        return presentedBounds;
    }
    // The box grows by the stroke's reach only when a stroke colour and a width are set.
    const CGFloat reach = strokeColor && stroke.lineWidth > 0 ? stroke.reach() : 0;
    return CGRectInset(path->boundingBox(), -reach, -reach);
}
