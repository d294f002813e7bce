#include "platform/ui/CAShapeLayer.h"

void CAShapeLayer::drawInContext(CGContext& context) {
    if (!path || path->isEmpty()) {
        return;
    }
    if (fillColor && fillColor->alpha() > 0) {
        context.fillPath(*path, *fillColor, fillRule);
    }
    if (strokeColor && strokeColor->alpha() > 0 && stroke.lineWidth > 0) {
        context.strokePath(*path, *strokeColor, stroke);
    }
}
