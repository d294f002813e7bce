/*
 * Common nib set-up for the search rows: no selection style and a black background. The divider
 * colour comes from the virtual dividerColor, so a subclass only overrides the colour.
 */
#include "app/Views/QVSearchTableViewCell.h"

#include "app/Helpers/QVStyleHelper.h"

void QVSearchTableViewCell::awakeFromNib() {
    QVBaseTableViewCell::awakeFromNib();
    selectionStyle = UITableViewCellSelectionStyle::None;
    if (const auto divider = dividerView.lock()) {
        // The call here reaches the subclass's override, so QVSearchShowTableViewCell's divider
        // gets the dashboard colour.
        divider->setBackgroundColor(dividerColor());
    }
    setBackgroundColor(QVStyleHelper::blackColor());
}

std::shared_ptr<UIColor> QVSearchTableViewCell::dividerColor() const {
    return QVStyleHelper::dividerColor();
}
