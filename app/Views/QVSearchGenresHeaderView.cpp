/*
 * Sizes and styles the search section header, with tighter spacing on the smallest screen class.
 */
#include "app/Views/QVSearchGenresHeaderView.h"

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"

CGFloat QVSearchGenresHeaderView::viewHeight() {
    return QVScreenSizeHelper::screenSize() == QVScreenSize::Small ? 57 : 72;
}

void QVSearchGenresHeaderView::setupWithTitle(const std::optional<std::string>& title) {
    // Small screens move the title to 20 from the top and 10 from the bottom, down from the nib's
    // 30 and 16. Other sizes keep the values the constraints already hold.
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        if (const auto bottom = labelBottomConstraint.lock()) {
            bottom->setConstant(10);
        }
        if (const auto top = labelTopConstraint.lock()) {
            top->setConstant(20);
        }
    }
    if (const auto divider = dividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dividerColor());
    }
    if (const auto label = titleLabel.lock()) {
        // A missing title shows an empty string.
        label->setAttributedText(
            QVStyleHelper::applyTextStyle(QVTextStyle::SectionHeader, title.value_or("")));
    }
}
