/*
 * Lays out one scrolling wheel per component in equal-width columns, reading counts from the data
 * source and titles from the delegate, both held weakly. Selections live in selectedRows_ by
 * component and are pushed into the wheels on layout unless a finger is moving them. When a wheel
 * comes to rest, its resting row is selected through spinToRow, which notifies the delegate. The
 * picker draws the rows itself: around each wheel's fractional turned row it draws titles within
 * four rows, shifted, sized and faded by their distance from the middle.
 */
#include "platform/ui/UIPickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/ui/CGContext.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIPickerWheelView.h"

namespace {

// How far from the middle rows are drawn, and how much of their colour they lose a row.
constexpr long kRowsAboveAndBelow = 4;
constexpr CGFloat kFadeARow = 0.28;

std::shared_ptr<UIColor> lineColor() {
    return UIColor::colorWithWhite(0.78, 1);
}

}  // namespace

UIPickerView::UIPickerView(const CGRect& frame) : UIView(frame) {}

long UIPickerView::numberOfComponents() const {
    const auto source = dataSource.lock();
    // A missing data source or a negative count gives 0 components.
    return source
               ? std::max(0L,
                          source->numberOfComponentsInPickerView(const_cast<UIPickerView&>(*this)))
               : 0;
}

long UIPickerView::numberOfRowsInComponent(long component) const {
    const auto source = dataSource.lock();
    // Out-of-range components and negative counts answer 0 rows, so _isRow rejects every row
    // there.
    if (!source || component < 0 || component >= numberOfComponents()) {
        return 0;
    }
    return std::max(0L,
                    source->numberOfRowsInComponent(const_cast<UIPickerView&>(*this), component));
}

std::optional<std::string> UIPickerView::titleForRow(long row, long component) const {
    const auto pickerDelegate = delegate.lock();
    if (!pickerDelegate || !_isRow(row, component)) {
        return std::nullopt;
    }
    return pickerDelegate->titleForRow(const_cast<UIPickerView&>(*this), row, component);
}

bool UIPickerView::_isRow(long row, long component) const {
    return row >= 0 && row < numberOfRowsInComponent(component);
}

long UIPickerView::selectedRowInComponent(long component) const {
    const long rows = numberOfRowsInComponent(component);
    if (rows == 0) {
        return -1;
    }
    const auto selected = selectedRows_.find(component);
    // A stored row beyond the current count, after the data shrank, falls back to row 0; with no
    // rows the answer is -1.
    return selected != selectedRows_.end() && selected->second < rows ? selected->second : 0;
}

void UIPickerView::selectRow(long row, long component, bool /*animated*/) {
    // Only records the row and asks for layout, so the wheel moves on the next layoutSubviews and
    // the delegate is not told.
    if (!_isRow(row, component)) {
        LOG_WARNING("UIPickerView: no row {} in component {}", row, component);
        return;
    }
    selectedRows_[component] = row;
    setNeedsLayout();
}

bool UIPickerView::spinToRow(long row, long component) {
    if (!_isRow(row, component)) {
        LOG_WARNING("UIPickerView: cannot spin to row {} of component {}", row, component);
        return false;
    }
    selectedRows_[component] = row;
    // Unlike selectRow, this moves an existing wheel at once and tells the delegate.
    if (component < static_cast<long>(wheels_.size())) {
        wheels_[static_cast<std::size_t>(component)]->showRow(row);
    }
    if (const auto pickerDelegate = delegate.lock()) {
        pickerDelegate->didSelectRow(*this, row, component);
    }
    return true;
}

CGSize UIPickerView::sizeThatFits(CGSize size) const {
    return {size.width, standardHeight};
}

void UIPickerView::layoutSubviews() {
    UIView::layoutSubviews();
    const long components = numberOfComponents();
    // Wheels are trimmed or added to match the component count, and each new wheel reports its
    // scrolling to this picker.
    while (static_cast<long>(wheels_.size()) > components) {
        wheels_.back()->removeFromSuperview();
        wheels_.pop_back();
    }
    while (static_cast<long>(wheels_.size()) < components) {
        auto wheel = std::make_shared<UIPickerWheelView>(rowHeight);
        wheel->showsVerticalScrollIndicator = false;
        wheel->setDelegate(sharedAs<UIPickerView>());
        addSubview(wheel);
        wheels_.push_back(std::move(wheel));
    }
    const CGSize size = bounds().size;
    // Example: 300 points wide with 3 components gives columns 100 wide at x 0, 100 and 200.
    const CGFloat columnWidth = components > 0 ? size.width / components : 0;
    for (long component = 0; component < components; ++component) {
        auto& wheel = *wheels_[static_cast<std::size_t>(component)];
        wheel.setFrame(CGRectMake(component * columnWidth, 0, columnWidth, size.height));
        wheel.setRowCount(numberOfRowsInComponent(component));
        // A wheel a finger is turning stays where the finger has it.
        if (!wheel.isDragging() && !wheel.isDecelerating()) {
            // A -1 selection from an empty component shows row 0.
            wheel.showRow(std::max(0L, selectedRowInComponent(component)));
        }
    }
}

CGFloat UIPickerView::_turnedRow(long component) const {
    if (component < static_cast<long>(wheels_.size())) {
        return wheels_[static_cast<std::size_t>(component)]->turnedRow();
    }
    // Without a wheel yet, the selection stands in for how far the wheel is turned.
    return static_cast<CGFloat>(selectedRowInComponent(component));
}

void UIPickerView::scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) {
    // A drag that ends with deceleration waits for scrollViewDidEndDecelerating before selecting.
    if (!decelerate) {
        _wheelCameToRest(scrollView);
    }
}

void UIPickerView::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    _wheelCameToRest(scrollView);
}

void UIPickerView::_wheelCameToRest(UIScrollView& scrollView) {
    for (std::size_t component = 0; component < wheels_.size(); ++component) {
        auto& wheel = *wheels_[component];
        // The wheel is found by identity, and a scroll view that is not one of the wheels is
        // ignored.
        if (&wheel == &scrollView) {
            const auto index = static_cast<long>(component);
            spinToRow(wheel.restingRow(numberOfRowsInComponent(index)), index);
            return;
        }
    }
}

void UIPickerView::drawRect(const CGRect& rect, CGContext& context) {
    const long components = numberOfComponents();
    if (components == 0) {
        return;
    }
    const CGFloat columnWidth = rect.size.width / components;
    // middle is the top of the selection band, one row tall and centred in rect.
    const CGFloat middle = CGRectGetMidY(rect) - rowHeight / 2;
    if (showsSelectionIndicator) {
        context.fillRect(CGRectMake(rect.origin.x, middle, rect.size.width, rowHeight),
                         *UIColor::colorWithWhite(0.9, 1));
    }
    for (const CGFloat line : {middle, middle + rowHeight}) {
        context.fillRect(CGRectMake(rect.origin.x, line, rect.size.width, 0.5), *lineColor());
    }
    context.saveGState();
    context.clipToRect(rect);
    for (long component = 0; component < components; ++component) {
        const CGFloat turned = _turnedRow(component);
        const auto nearest = static_cast<long>(std::lround(turned));
        for (long row = nearest - kRowsAboveAndBelow; row <= nearest + kRowsAboveAndBelow; ++row) {
            const auto title = titleForRow(row, component);
            // Rows outside the component have no title and are skipped, so the ends of the list
            // leave empty slots.
            if (!title) {
                continue;
            }
            const CGFloat away = row - turned;
            NSTextAttributes attributes;
            attributes.font = UIFont::systemFontOfSize(std::abs(away) < 0.5 ? 21 : 18);
            // Example: a row 2.5 rows from the centre gets alpha 1 - 0.28*2.5 = 0.3 and the
            // 18-point font; from about 3.2 rows out the alpha stays at 0.1.
            attributes.foregroundColor =
                UIColor::colorWithWhite(0, std::max<CGFloat>(0.1, 1 - kFadeARow * std::abs(away)));
            NSParagraphStyle paragraph;
            paragraph.alignment = NSTextAlignment::Center;
            attributes.paragraphStyle = paragraph;
            const NSAttributedString text(*title, attributes);
            const TextLayoutOptions options{1, NSLineBreakMode::ByTruncatingTail};
            // The title is measured as one truncated line in the column and capped at rowHeight,
            // then centred vertically in its row slot.
            const CGFloat height = std::min<CGFloat>(
                TextLayoutEngine::current().sizeThatFits(text, {columnWidth, 0}, options).height,
                rowHeight);
            context.drawAttributedString(
                text,
                CGRectMake(rect.origin.x + component * columnWidth,
                           middle + away * rowHeight + (rowHeight - height) / 2, columnWidth,
                           height),
                options);
        }
    }
    context.restoreGState();
}
