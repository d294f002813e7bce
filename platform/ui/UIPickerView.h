#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "platform/ui/UIPickerViewDataSource.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIView.h"

class UIPickerWheelView;

// Wheels of rows, one per component, each with a selected row. Counts and titles are asked of
// the data source and the delegate whenever they are needed, so they are always current.
// Selecting in code tells nobody; a finger spinning a wheel tells the delegate of the row it
// comes to rest on. Each wheel is a scroll view a drag turns.
class UIPickerView : public UIView, public UIScrollViewDelegate {
  public:
    explicit UIPickerView(const CGRect& frame = CGRectZero);

    std::weak_ptr<UIPickerViewDataSource> dataSource;
    std::weak_ptr<UIPickerViewDelegate> delegate;
    bool showsSelectionIndicator = false;

    // 0 without a data source.
    long numberOfComponents() const;
    long numberOfRowsInComponent(long component) const;
    std::optional<std::string> titleForRow(long row, long component) const;

    // The selected row: the last one selected while it still exists, else the first; -1 when
    // the component has no rows.
    long selectedRowInComponent(long component) const;
    // A row outside the component is refused (logged) and changes nothing.
    void selectRow(long row, long component, bool animated);
    // What a finger does: spins the wheel to `row`, which is selected, and the delegate is told.
    bool spinToRow(long row, long component);

    // Counts are asked afresh; selections beyond the new rows fall back to the first.
    void reloadAllComponents() { setNeedsLayout(); }
    void reloadComponent(long /*component*/) { setNeedsLayout(); }

    // The platform's picker is 216 points high; its width is what it is given.
    CGSize sizeThatFits(CGSize size) const override;
    // One wheel a component, side by side.
    void layoutSubviews() override;
    // Each wheel's row in the middle between two lines, the rows above and below it fading
    // as they turn away.
    void drawRect(const CGRect& rect, CGContext& context) override;

    // A wheel at rest after a finger let it go: its row is selected, and the delegate told.
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    static constexpr CGFloat rowHeight = 32;
    static constexpr CGFloat standardHeight = 216;

  private:
    bool _isRow(long row, long component) const;
    void _wheelCameToRest(UIScrollView& wheel);
    // Where a component's wheel stands, in rows.
    CGFloat _turnedRow(long component) const;

    std::map<long, long> selectedRows_;
    std::vector<std::shared_ptr<UIPickerWheelView>> wheels_;
};
