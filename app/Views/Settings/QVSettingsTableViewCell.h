#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/Views/QVBaseTableViewCell.h"

class UIImageView;
class UILabel;
class UIView;

enum class QVSettingsCellStyle : unsigned {
    Link = 0,
    Lock = 1,
    Disclosure = 2,
};

// A settings row: its text, an icon for what the row does, and a divider under it.
class QVSettingsTableViewCell : public QVBaseTableViewCell {
  public:
    using QVBaseTableViewCell::QVBaseTableViewCell;

    void awakeFromNib() override;
    void setupWithText(const std::string& text, QVSettingsCellStyle style);

    std::weak_ptr<UILabel> settingsLabel;
    std::weak_ptr<UIImageView> iconImageView;
    std::weak_ptr<UIView> dividerView;
    std::map<QVSettingsCellStyle, std::string> icons;
};
