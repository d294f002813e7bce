/*
 * Builds the settings table from a fixed list of two sections with two rows each. Every row
 * carries a localization key, a cell style and the delegate method that a tap calls. Row counts,
 * cells, headers and selection all read that one list, and rowAt checks each index path against
 * it. A path outside the list gets the base class's cell, and a tap on it reaches no delegate.
 */
#include "app/DataSources/QVSettingsDataSource.h"

#include <array>

#include "app/Views/QVReuseIdentifier.h"
#include "app/Views/Settings/QVSettingsTableViewCell.h"
#include "app/Views/Settings/QVTableSectionHeaderView.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITableView.h"

namespace {

// One row: the localization key for its text, its cell style, and the delegate member function
// that didSelectRowAtIndexPath calls through a pointer to member.
struct SettingsRow {
    const char* textKey;
    QVSettingsCellStyle style;
    void (QVSettingsSelectionDelegate::*action)();
};

struct SettingsSection {
    const char* titleKey;
    std::array<SettingsRow, 2> rows;
};

// Display order is array order: section 0 holds edit profile and log out, section 1 holds help and
// the privacy policy.
const std::array<SettingsSection, 2> kSections = {{
    {"QVSettings.Section.Title.Settings",
     {{{"QVSettings.Section.Cell.EditProfile", QVSettingsCellStyle::Link,
        &QVSettingsSelectionDelegate::didSelectEditProfile},
       {"QVSettings.Section.Cell.LogOut", QVSettingsCellStyle::Lock,
        &QVSettingsSelectionDelegate::didSelectLogOut}}}},
    {"QVSettings.Section.Title.Support",
     {{{"QVSettings.Section.Cell.Help", QVSettingsCellStyle::Disclosure,
        &QVSettingsSelectionDelegate::didSelectHelp},
       {"QVSettings.Section.Cell.PrivacyPolicy", QVSettingsCellStyle::Disclosure,
        &QVSettingsSelectionDelegate::didSelectPrivacyPolicy}}}},
}};

// The height the table reserves for each header. kHeaderViewHeight is only the frame height of the
// view built in viewForHeaderInSection, and kHeaderSpaceFromTop is handed to that view's setup.
constexpr CGFloat kHeaderHeight = 56;
constexpr CGFloat kHeaderViewHeight = 59;
constexpr CGFloat kHeaderSpaceFromTop = 26;

// Returns null for any section outside kSections or any row outside 0 to 1, so callers need no
// count checks of their own.
const SettingsRow* rowAt(const NSIndexPath& indexPath) {
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(kSections.size()) ||
        indexPath.row() < 0 || indexPath.row() >= 2) {
        return nullptr;
    }
    return &kSections[static_cast<std::size_t>(indexPath.section)]
                .rows[static_cast<std::size_t>(indexPath.row())];
}

}  // namespace

void QVSettingsDataSource::registerWithTableView(UITableView& tableView) {
    const std::string identifier = QVReuseIdentifier<QVSettingsTableViewCell>();
    tableView.registerNib(UINib::nibWithNibName(identifier), identifier);
    // Rows size themselves from their content; 44 is only the estimate used before layout.
    tableView.setEstimatedRowHeight(44);
    tableView.setRowHeight(UITableViewAutomaticDimension);
}

long QVSettingsDataSource::numberOfSectionsInTableView(UITableView& /*tableView*/) {
    return static_cast<long>(kSections.size());
}

long QVSettingsDataSource::numberOfRowsInSection(UITableView& /*tableView*/, long section) {
    return section >= 0 && section < static_cast<long>(kSections.size()) ? 2 : 0;
}

std::shared_ptr<UITableViewCell> QVSettingsDataSource::cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
    const auto* row = rowAt(indexPath);
    if (!row) {
        return QVBaseTableDataSource::cellForRowAtIndexPath(tableView, indexPath);
    }
    auto cell = tableView.dequeueReusableCellWithIdentifier(
        QVReuseIdentifier<QVSettingsTableViewCell>(), indexPath);
    // A dequeued cell of another type is returned without its text or style set.
    if (const auto settingsCell = std::dynamic_pointer_cast<QVSettingsTableViewCell>(cell)) {
        settingsCell->setupWithText(NSLocalizedString(row->textKey), row->style);
    }
    return cell;
}

std::optional<CGFloat> QVSettingsDataSource::heightForHeaderInSection(UITableView& /*tableView*/,
                                                                      long /*section*/) {
    return kHeaderHeight;
}

std::shared_ptr<UIView> QVSettingsDataSource::viewForHeaderInSection(UITableView& /*tableView*/,
                                                                     long section) {
    // Builds a new header view on every call, as wide as the main screen. An unknown section gets
    // a header with no title.
    auto header = QVBaseView::make<QVTableSectionHeaderView>(
        CGRect{{0, 0}, {UIScreen::mainScreen()->bounds().size.width, kHeaderViewHeight}});
    const bool known = section >= 0 && section < static_cast<long>(kSections.size());
    header->setupWithTitle(known ? std::optional(NSLocalizedString(
                                       kSections[static_cast<std::size_t>(section)].titleKey))
                                 : std::nullopt,
                           kHeaderSpaceFromTop);
    return header;
}

void QVSettingsDataSource::didSelectRowAtIndexPath(UITableView& tableView,
                                                   const NSIndexPath& indexPath) {
    const auto* row = rowAt(indexPath);
    // Calls the row's member function on the delegate; for example, section 1 row 0 calls
    // didSelectHelp. With no live delegate or an unknown row nothing is called, but the row is
    // still deselected with animation.
    if (const auto delegate = selectionDelegate.lock(); row && delegate) {
        ((*delegate).*(row->action))();
    }
    tableView.deselectRowAtIndexPath(indexPath, true);
}
