/*
 * On each layout, sizes the player layer to the view's bounds, if that layer still exists.
 */
#include "app/Views/Player/QVPlayerVideoView.h"

void QVPlayerVideoView::layoutSubviews() {
    UIView::layoutSubviews();
    if (const auto layer = playerLayer.lock()) {
        layer->setFrame(bounds());
    }
}
