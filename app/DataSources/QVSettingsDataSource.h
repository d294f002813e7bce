/*
 * Declares the data source that fills the settings table from a fixed list of rows and sends each
 * tap to a settings selection delegate.
 */
#pragma once

#include <memory>

#include "app/DataSources/QVBaseTableDataSource.h"
#include "app/DataSources/QVSettingsSelectionDelegate.h"

// The settings table: account (edit profile, log out) and support (help, privacy policy).
class QVSettingsDataSource : public QVBaseTableDataSource {
  public:
    void registerWithTableView(UITableView& tableView) override;

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Held weakly, so the data source never keeps its receiver alive. A tap made after the
    // receiver is gone only deselects the row.
    std::weak_ptr<QVSettingsSelectionDelegate> selectionDelegate;
};
