/*
 * Fills a settings section header with the title uppercased on black, and sets the label's top
 * constraint to the requested space.
 */
#include "app/Views/Settings/QVTableSectionHeaderView.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVTextFormatting.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

void QVTableSectionHeaderView::setupWithTitle(const std::optional<std::string>& title,
                                              CGFloat spaceFromTop) {
    // A missing title gives an empty label rather than keeping the previous text.
    const std::string text = QVUppercased(title.value_or(""));
    setBackgroundColor(QVStyleHelper::blackColor());
    if (const auto label = sectionLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::SectionHeader, text));
        label->setBackgroundColor(QVStyleHelper::blackColor());
    }
    if (const auto top = labelTopConstraint.lock()) {
        // With a spaceFromTop of 30 in the 59-point header, the 20-point label ends 50 points from
        // the top.
        top->setConstant(spaceFromTop);
    }
}
