#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIPickerViewDataSource.h"
#include "platform/ui/UIView.h"

// Wheels of rows, one per component, each with a selected row. Counts and titles are asked of
// the data source and the delegate whenever they are needed, so they are always current.
// Selecting in code tells nobody; a finger spinning a wheel tells the delegate.
class UIPickerView : public UIView {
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
    // The selected row of each wheel in the middle, two rows above and below it fading.
    void drawRect(const CGRect& rect, CGContext& context) override;

    static constexpr CGFloat rowHeight = 32;
    static constexpr CGFloat standardHeight = 216;

  private:
    bool _isRow(long row, long component) const;

    std::map<long, long> selectedRows_;
};
