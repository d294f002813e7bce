/*
 * Turns one finger's begin, move, end and cancel into highlighting, control events and the
 * subclass tracking hooks. Each call wraps the point in a one-touch event whose view is this
 * control. touching_ admits a single touch at a time, and tracking_ records whether the hooks
 * still want it.
 */
#include "platform/ui/UIControl.h"

UIEvent UIControl::_touchEvent(UITouchPhase phase, CGPoint point) const {
    return UIEvent({UITouch(phase, this, point)});
}

void UIControl::touchesBegan(CGPoint point) {
    // A disabled control, or one already following a finger, ignores a new touch.
    if (!isEnabled() || touching_) {
        return;
    }
    const UIEvent event = _touchEvent(UITouchPhase::Began, point);
    touching_ = true;
    touchInside_ = true;
    // Highlighted before TouchDown is sent, so its actions see the highlighted state.
    setHighlighted(true);
    sendActionsForControlEvents(UIControlEventTouchDown, &event);
    tracking_ = beginTrackingWithTouch(event.allTouches().front(), event);
}

void UIControl::touchesMoved(CGPoint point) {
    if (!touching_) {
        return;
    }
    const UIEvent event = _touchEvent(UITouchPhase::Moved, point);
    const bool wasInside = touchInside_;
    // Inside is judged against the control's own bounds, in its coordinates.
    touchInside_ = CGRectContainsPoint(bounds(), point);
    setHighlighted(touchInside_);
    // Enter or exit is sent only when the finger crosses the edge, and before the drag-inside or
    // drag-outside event.
    if (touchInside_ != wasInside) {
        sendActionsForControlEvents(
            touchInside_ ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit, &event);
    }
    sendActionsForControlEvents(
        touchInside_ ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside, &event);
    if (tracking_) {
        // Once a hook answers false, tracking stays off for the rest of the touch.
        tracking_ = continueTrackingWithTouch(event.allTouches().front(), event);
    }
}

void UIControl::touchesEnded(CGPoint point) {
    if (!touching_) {
        return;
    }
    const UIEvent event = _touchEvent(UITouchPhase::Ended, point);
    touchInside_ = CGRectContainsPoint(bounds(), point);
    touching_ = false;
    setHighlighted(false);
    if (tracking_) {
        tracking_ = false;
        // The end hook runs before the touch-up actions are sent.
        endTrackingWithTouch(event.allTouches().front(), event);
    }
    sendActionsForControlEvents(
        touchInside_ ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside, &event);
}

void UIControl::touchesCancelled() {
    if (!touching_) {
        return;
    }
    // A cancelled touch carries no location, and touchInside_ keeps its last value.
    const UIEvent event = _touchEvent(UITouchPhase::Cancelled, CGPointZero);
    touching_ = false;
    setHighlighted(false);
    if (tracking_) {
        tracking_ = false;
        cancelTrackingWithEvent(event);
    }
    sendActionsForControlEvents(UIControlEventTouchCancel, &event);
}
