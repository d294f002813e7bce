/*
 * Fills a plain show row with the show's name, or with no name for a null show. Its divider uses
 * the dashboard divider colour in place of the base one.
 */
#include "app/Views/QVSearchShowTableViewCell.h"

#include "app/Helpers/QVStyleHelper.h"

void QVSearchShowTableViewCell::setupWithShow(const std::shared_ptr<QVShow>& show) {
    if (const auto label = showTitleLabel.lock()) {
        label->setAttributedText(
            QVStyleHelper::applyTextStyle(QVTextStyle::ListItem, show ? show->name : std::nullopt));
    }
}

std::shared_ptr<UIColor> QVSearchShowTableViewCell::dividerColor() const {
    return QVStyleHelper::dashboardDividerColor();
}
