/*
 * Styles the section header's title and divider through weak outlets; either one that is gone is
 * skipped.
 */
#include "app/Views/QVHeaderDividerView.h"

#include "app/Helpers/QVStyleHelper.h"

void QVHeaderDividerView::setTitle(const std::string& title) {
    if (const auto label = titleLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::SectionHeader, title));
    }
    if (const auto divider = dividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dividerColor());
    }
}
