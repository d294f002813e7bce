/*
 * Fills the bounds, clipped, with a gradient whose unit start and end points are mapped onto the
 * bounds. Nothing is drawn without colours.
 */
#include "platform/ui/CAGradientLayer.h"

void CAGradientLayer::drawInContext(CGContext& context) {
    if (colors.empty()) {
        return;
    }
    const auto at = [this](CGPoint unit) {
        return CGPoint{bounds.origin.x + unit.x * bounds.size.width,
                       bounds.origin.y + unit.y * bounds.size.height};
    };
    context.saveGState();
    context.clipToRect(bounds);
    context.drawLinearGradient({colors, locations}, at(startPoint), at(endPoint));
    context.restoreGState();
}
