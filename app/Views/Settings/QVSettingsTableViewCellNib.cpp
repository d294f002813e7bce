/*
 * Builds the settings row in code: a 320 by 56 cell holding a text label, a 24-point icon at the
 * trailing edge and a 1-point divider on the bottom. All three are inset by the style helper's
 * settings indent, and the cell's three outlets are connected to them.
 */
#include "app/Views/Settings/QVSettingsTableViewCellNib.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/Settings/QVSettingsTableViewCell.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVSettingsTableViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVSettingsTableViewCell>(CGRectMake(0, 0, 320, 56));
    auto& content = *cell->contentView();
    auto label = loading.make<UILabel>();
    label->accessibilityIdentifier = "settingsLabel";
    auto icon = loading.make<UIImageView>();
    icon->accessibilityIdentifier = "iconImageView";
    icon->contentMode = UIViewContentMode::ScaleAspectFit;
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    // The row's 56 points come from 16 + 24 + 16 around the label. The label stops 60 from the
    // right edge, which clears the 24-point icon and its indent whenever that indent is at most
    // 36.
    QVNibLayout(content, {{"label", label}, {"icon", icon}, {"divider", divider}},
                {{"indent", QVStyleHelper::settingsTitlesIndent()}},
                {"H:|-(indent)-[label]-(60)-|", "H:[icon(24)]-(indent)-|",
                 "H:|-(indent)-[divider]-(indent)-|", "V:|-(16)-[label(24)]-(16)-|", "V:[icon(24)]",
                 "V:[divider(1)]|"});
    // The formats give the icon a height but no vertical position; this pin supplies its vertical
    // placement.
    QVNibPin(content, icon, NSLayoutAttribute::CenterY);
    cell->settingsLabel = label;
    cell->iconImageView = icon;
    cell->dividerView = divider;
    return {cell};
}
