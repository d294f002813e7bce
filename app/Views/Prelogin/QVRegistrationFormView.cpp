/*
 * Gives the fitting base a height for any width and, before each layout, writes the fitted sizes
 * into the check-box and gender constraints. The height is fixedSpaces, plus every stack constant,
 * plus each check-box row's caption-fitted height.
 */
#include "app/Views/Prelogin/QVRegistrationFormView.h"

#include <algorithm>

QVRegistrationFormView::QVRegistrationFormView(CGRect frame) : QVFittingView(frame) {
    heightForWidth = [this](CGFloat width) { return _height(width); };
}

CGFloat QVRegistrationFormView::_checkboxRowHeight(const Fitted& row, CGFloat width) {
    const auto caption = row.caption.lock();
    // For a 320-wide form: 320 − 40 − 24 − 12 − 36 = 208 points for the caption.
    const CGFloat captionWidth = width - 2 * kSideMargin - kBoxWidth - kBoxSpace - kCaptionTrailing;
    const CGFloat captionHeight =
        caption ? caption->sizeThatFits({std::max<CGFloat>(captionWidth, 0), 0}).height : 0;
    return std::max(kCheckboxRowMinimumHeight, captionHeight);
}

CGFloat QVRegistrationFormView::_height(CGFloat width) const {
    CGFloat height = fixedSpaces;
    for (const auto& constraint : stack) {
        height += constraint->constant();
    }
    for (const auto& row : checkboxRows) {
        height += _checkboxRowHeight(row, width);
    }
    return height;
}

void QVRegistrationFormView::layoutSubviews() {
    const CGFloat width = bounds().size.width;
    for (const auto& row : checkboxRows) {
        // These are the same heights _height adds up, so the reported height matches the laid-out
        // rows.
        row.constraint->setConstant(_checkboxRowHeight(row, width));
    }
    for (const auto& region : genderRegions) {
        const auto caption = region.caption.lock();
        // The width is radio 24 + space 8 + the width the caption asks for with no size proposed.
        region.constraint->setConstant(kRadioWidth + kRadioSpace +
                                       (caption ? caption->sizeThatFits(CGSizeZero).width : 0));
    }
    // The constants are set before the base layout pass, so that pass already uses them.
    QVFittingView::layoutSubviews();
}
