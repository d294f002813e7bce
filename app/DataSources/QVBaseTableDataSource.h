#pragma once

#include <memory>

#include "platform/ui/NSObject.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"

// The base of the app's table data sources: a subclass registers its cells and makes itself the
// table's data source and delegate in registerWithTableView, and answers its rows and cells.
class QVBaseTableDataSource : public NSObject,
                              public UITableViewDataSource,
                              public UITableViewDelegate {
  public:
    virtual void registerWithTableView(UITableView& /*tableView*/) {}

    long numberOfRowsInSection(UITableView& /*tableView*/, long /*section*/) override { return 0; }
    // An empty cell: a table must never be answered with no cell.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
};
