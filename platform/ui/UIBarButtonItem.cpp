/*
 * Sends a bar item's action only when the item is enabled and has one, and tells flexible and
 * fixed spaces apart from other items.
 */
#include "platform/ui/UIBarButtonItem.h"

bool UIBarButtonItem::sendAction() {
    if (!enabled || !targetAction_) {
        return false;
    }
    return targetAction_->send(shared_from_this());
}

bool UIBarButtonItem::isSpace() const {
    return systemItem == UIBarButtonSystemItem::FlexibleSpace ||
           systemItem == UIBarButtonSystemItem::FixedSpace;
}
