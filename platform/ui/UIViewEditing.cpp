/*
 * Asks each first responder within this view to resign; answers true only when every one of them
 * did.
 */
#include "platform/ui/UIView.h"

bool UIView::endEditing(bool force) {
    bool ended = true;
    for (const auto& responder : UIResponder::_allFirstResponders()) {
        const auto* view = dynamic_cast<const UIView*>(responder.get());
        if (view && view->isDescendantOfView(this)) {
            // The call comes before `&& ended` so that one refusal does not stop the rest from
            // being asked.
            ended = responder->_resignFirstResponder(force) && ended;
        }
    }
    return ended;
}
