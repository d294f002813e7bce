/*
 * Maps a wheel's vertical offset to rows: it rounds the offset to a resting row, sizes the content
 * so the end rows can reach the middle, and snaps a fling's target to a whole row.
 */
#include "platform/ui/UIPickerWheelView.h"

#include <algorithm>
#include <cmath>

long UIPickerWheelView::restingRow(long rows) const {
    return std::clamp<long>(std::lround(turnedRow()), 0, std::max(0L, rows - 1));
}

void UIPickerWheelView::setRowCount(long rows) {
    // The first and last rows can reach the middle.
    const CGFloat height = bounds().size.height;
    // With no inset, five rows of 32 in a 216-high wheel give 4 × 32 + 216 = 344, so the offset
    // runs from 0 to 128 and row 4 can stand in the middle.
    setContentSize({bounds().size.width, std::max<CGFloat>(0, rows - 1) * rowHeight_ + height});
}

CGPoint UIPickerWheelView::_targetContentOffset(CGPoint proposed, CGPoint /*velocity*/) {
    return {proposed.x, std::round(proposed.y / rowHeight_) * rowHeight_};
}
