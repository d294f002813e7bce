#include "platform/ui/UIPickerView.h"

#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/ui/CGContext.h"

UIPickerView::UIPickerView(const CGRect& frame) : UIView(frame) {}

long UIPickerView::numberOfComponents() const {
    const auto source = dataSource.lock();
    return source
               ? std::max(0L,
                          source->numberOfComponentsInPickerView(const_cast<UIPickerView&>(*this)))
               : 0;
}

long UIPickerView::numberOfRowsInComponent(long component) const {
    const auto source = dataSource.lock();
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
    return selected != selectedRows_.end() && selected->second < rows ? selected->second : 0;
}

void UIPickerView::selectRow(long row, long component, bool /*animated*/) {
    if (!_isRow(row, component)) {
        LOG_WARNING("UIPickerView: no row {} in component {}", row, component);
        return;
    }
    selectedRows_[component] = row;
}

bool UIPickerView::spinToRow(long row, long component) {
    if (!_isRow(row, component)) {
        LOG_WARNING("UIPickerView: cannot spin to row {} of component {}", row, component);
        return false;
    }
    selectedRows_[component] = row;
    if (const auto pickerDelegate = delegate.lock()) {
        pickerDelegate->didSelectRow(*this, row, component);
    }
    return true;
}

CGSize UIPickerView::sizeThatFits(CGSize size) const {
    return {size.width, standardHeight};
}

void UIPickerView::drawRect(const CGRect& rect, CGContext& context) {
    const long components = numberOfComponents();
    if (components == 0) {
        return;
    }
    const CGFloat columnWidth = rect.size.width / components;
    const CGFloat middle = CGRectGetMidY(rect) - rowHeight / 2;
    if (showsSelectionIndicator) {
        context.fillRect(CGRectMake(rect.origin.x, middle, rect.size.width, rowHeight),
                         *UIColor::colorWithWhite(0.9, 1));
    }
    for (long component = 0; component < components; ++component) {
        const long selected = selectedRowInComponent(component);
        for (long offset = -2; offset <= 2; ++offset) {
            const auto title = titleForRow(selected + offset, component);
            if (!title) {
                continue;
            }
            NSTextAttributes attributes;
            attributes.font = UIFont::systemFontOfSize(offset == 0 ? 21 : 18);
            attributes.foregroundColor = UIColor::colorWithWhite(0, 1 - 0.3 * std::abs(offset));
            NSParagraphStyle paragraph;
            paragraph.alignment = NSTextAlignment::Center;
            attributes.paragraphStyle = paragraph;
            context.drawAttributedString(
                NSAttributedString(*title, attributes),
                CGRectMake(rect.origin.x + component * columnWidth, middle + offset * rowHeight,
                           columnWidth, rowHeight),
                {1, NSLineBreakMode::ByTruncatingTail});
        }
    }
}
