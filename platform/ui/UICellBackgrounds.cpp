/*
 * Swaps a cell's background view and selected-background view. The shared helper removes the old
 * view, sizes the new one to the cell with flexible width and height, and inserts it where the
 * caller says.
 */
#include "platform/ui/UICellBackgrounds.h"

#include <functional>

#include "platform/ui/UIView.h"

namespace {

// Takes `old` out and puts `view`, filling `cell`, at the index `place` gives.
void replace(UIView& cell, const std::shared_ptr<UIView>& old, const std::shared_ptr<UIView>& view,
             const std::function<void()>& place) {
    // Passing the view already in place does not remove it; it is only re-framed and inserted
    // again.
    if (old && old != view) {
        old->removeFromSuperview();
    }
    // A null view only removes the old one.
    if (view) {
        view->setFrame(cell.bounds());
        view->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
        place();
    }
}

}  // namespace

void UICellBackgrounds::setBackgroundView(UIView& cell, std::shared_ptr<UIView> view) {
    replace(cell, background_, view, [&] { cell.insertSubviewAtIndex(view, 0); });
    background_ = std::move(view);
}

void UICellBackgrounds::setSelectedBackgroundView(UIView& cell, const UIView& contentView,
                                                  std::shared_ptr<UIView> view) {
    replace(cell, selected_, view, [&] { cell.insertSubviewBelow(view, &contentView); });
    selected_ = std::move(view);
    // Reapplies the remembered selected state, so a newly set selected background is hidden or
    // shown to match the cell.
    setSelectedShown(selectedShown_);
}

void UICellBackgrounds::setSelectedShown(bool shown) {
    selectedShown_ = shown;
    if (selected_) {
        selected_->setHidden(!shown);
    }
}
