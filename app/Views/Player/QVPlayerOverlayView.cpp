/*
 * Turns away touches within 50 points of the top or bottom edge, so hit-testing passes them to the
 * views below.
 */
#include "app/Views/Player/QVPlayerOverlayView.h"

bool QVPlayerOverlayView::pointInside(CGPoint point) const {
    const CGRect area = bounds();
    if (point.y < area.origin.y + kPassThroughBand ||
        point.y >= CGRectGetMaxY(area) - kPassThroughBand) {
        return false;
    }
    return UIView::pointInside(point);
}
