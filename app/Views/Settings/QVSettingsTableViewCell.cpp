/*
 * Styles a settings row. awakeFromNib makes the row transparent and unselectable and maps each row
 * style to an icon image name. setupWithText then sets the text, the icon for the style and the
 * divider colour.
 */
#include "app/Views/Settings/QVSettingsTableViewCell.h"

#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

void QVSettingsTableViewCell::awakeFromNib() {
    QVBaseTableViewCell::awakeFromNib();
    setBackgroundColor(UIColor::clearColor());
    selectionStyle = UITableViewCellSelectionStyle::None;
    icons = {{QVSettingsCellStyle::Link, "ic_link"},
             {QVSettingsCellStyle::Lock, "ic_lock"},
             {QVSettingsCellStyle::Disclosure, "ic_disclosure_right"}};
}

void QVSettingsTableViewCell::setupWithText(const std::string& text, QVSettingsCellStyle style) {
    // Each outlet is locked and skipped when its view is gone, so set-up leaves the missing parts
    // alone.
    if (const auto label = settingsLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::Body, text));
    }
    if (const auto icon = iconImageView.lock()) {
        const auto name = icons.find(style);
        // A style missing from the map clears the icon. The map is filled only in awakeFromNib, so
        // before that every style gives no image.
        icon->setImage(name != icons.end() ? UIImage::imageNamed(name->second) : nullptr);
    }
    if (const auto divider = dividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dividerColor());
    }
}
