/*
 * With canPerformEditActions off, the field refuses every menu action and reports its caret at the
 * end of the text.
 */
#include "app/Views/Prelogin/QVPreloginInnerField.h"

bool QVPreloginInnerField::canPerformAction(UIEditAction action) const {
    return canPerformEditActions && FloatLabelTextField::canPerformAction(action);
}

std::optional<NSRange> QVPreloginInnerField::selectedTextRange() const {
    if (canPerformEditActions) {
        return FloatLabelTextField::selectedTextRange();
    }
    if (text().empty()) {
        return std::nullopt;
    }
    // An empty range after the last character: for "abc" this is {3, 0}.
    return NSRange{text().size(), 0};
}
