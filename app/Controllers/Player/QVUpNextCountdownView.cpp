/*
 * Keeps the up-next ring's fraction between 0 and 1 and draws the part not yet used as a white,
 * round-capped arc. Showing and hiding the ring follow the loading callbacks.
 */
#include "app/Controllers/Player/QVUpNextCountdownView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/CGContext.h"
#include "platform/ui/CGPath.h"
#include "platform/ui/UIColor.h"

void QVUpNextCountdownView::setPercentage(double percentage) {
    // NaN (no credits to count down) keeps the ring as it is.
    if (std::isnan(percentage)) {
        return;
    }
    // For example 1.3 is kept as 1 and -0.2 as 0.
    percentage_ = std::clamp(percentage, 0.0, 1.0);
}

void QVUpNextCountdownView::didBeginLoading() {
    setHidden(false);
}

void QVUpNextCountdownView::didFinishLoading() {
    setHidden(true);
}

void QVUpNextCountdownView::drawRect(const CGRect& rect, CGContext& context) {
    UIView::drawRect(rect, context);
    // Half the stroke is taken off the radius so the line stays inside the bounds.
    const CGFloat radius = std::min(rect.size.width, rect.size.height) / 2 - kBorderThickness / 2;
    // At 1 the ring is empty, so nothing is drawn.
    if (radius <= 0 || percentage_ >= 1) {
        return;
    }
    const CGPoint centre{rect.size.width / 2, rect.size.height / 2};
    const double top = -std::numbers::pi / 2;
    CGPath arc;
    // The arc runs from the point a given fraction of the way round from the top back to the top:
    // at 0.25, three quarters of the ring remain.
    arc.addArc(centre, radius, top + 2 * std::numbers::pi * percentage_, top + 2 * std::numbers::pi,
               true);
    CGStrokeStyle stroke;
    stroke.lineWidth = kBorderThickness;
    stroke.lineCap = CGLineCap::Round;
    context.strokePath(arc, *UIColor::whiteColor(), stroke);
}
