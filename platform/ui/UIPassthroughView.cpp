#include "platform/ui/UIPassthroughView.h"

std::shared_ptr<UIView> UIPassthroughView::hitTest(CGPoint point) {
    auto hit = UIView::hitTest(point);
    return hit.get() == this ? nullptr : hit;
}
