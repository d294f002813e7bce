#pragma once

#include "platform/ui/UIScrollView.h"

// One wheel of a picker: a scroll view over its rows that a finger spins, each row `rowHeight`
// high, offset 0 showing the first row in the middle. A fling comes to rest on a row. It draws
// nothing itself: the picker draws the rows where the wheel stands.
class UIPickerWheelView : public UIScrollView {
  public:
    explicit UIPickerWheelView(CGFloat rowHeight) : rowHeight_(rowHeight) {}

    // The row in the middle, as far as the wheel has turned (fractions between rows).
    CGFloat turnedRow() const { return contentOffset().y / rowHeight_; }
    // The nearest whole row, within `rows`.
    long restingRow(long rows) const;
    // Room to turn through `rows` rows in a wheel of the view's height.
    void setRowCount(long rows);
    void showRow(long row) { setContentOffset({0, row * rowHeight_}); }

  protected:
    CGPoint _targetContentOffset(CGPoint proposed, CGPoint velocity) override;

  private:
    CGFloat rowHeight_;
};
