/*
 * Styles the no-results row once it is loaded from its nib: no selection highlight, a black
 * background and the localized message in body style.
 */
#include "app/Views/QVSeachNoResultsTableViewCell.h"

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"

void QVSeachNoResultsTableViewCell::awakeFromNib() {
    QVBaseTableViewCell::awakeFromNib();
    selectionStyle = UITableViewCellSelectionStyle::None;
    setBackgroundColor(QVStyleHelper::blackColor());
    if (const auto label = noResultsLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::Body, NSLocalizedString("QVSearch.NoResults.Title")));
    }
}
