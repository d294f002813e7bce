/*
 * Sends a recognizer's target-actions when recognize is called, and reports the gesture's location
 * converted from the watched view's coordinates.
 */
#include "platform/ui/UIGestureRecognizer.h"

#include "platform/ui/UIView.h"

void UIGestureRecognizer::removeTarget(const void* target) {
    std::erase_if(targets_, [target](const UITargetAction& targetAction) {
        // A null target matches every entry, so all actions are removed.
        return !target || targetAction.hasTarget(target);
    });
}

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const {
    if (!view_) {
        return location_;
    }
    return view_->convertPointToView(location_, view);
}

bool UIGestureRecognizer::recognize(CGPoint location) {
    if (!enabled || !view_) {
        state_ = UIGestureRecognizerState::Failed;
        return false;
    }
    location_ = location;
    state_ = UIGestureRecognizerState::Ended;
    const auto self = shared_from_this();
    // Iterates a copy, so actions may add or remove targets while being sent. The state reads
    // Ended during the sends and returns to Possible after them.
    for (const auto& targetAction : std::vector(targets_)) {
        targetAction.send(self);
    }
    state_ = UIGestureRecognizerState::Possible;
    return true;
}
