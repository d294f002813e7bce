/*
 * Converts a touch's stored location into another view's coordinates, unchanged for its own view.
 */
#include "platform/ui/UIEvent.h"

#include "platform/ui/UIView.h"

CGPoint UITouch::locationInView(const UIView* view) const {
    if (view == view_ || !view_) {
        return location_;
    }
    return view_->convertPointToView(location_, view);
}
