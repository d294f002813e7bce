#pragma once

#include <memory>

#include "platform/ui/NSIndexPath.h"

class UITableView;
class UITableViewCell;

// What a table view shows. Without a count of sections a table has one.
class UITableViewDataSource {
  public:
    virtual ~UITableViewDataSource() = default;

    virtual long numberOfSectionsInTableView(UITableView& /*tableView*/) { return 1; }
    virtual long numberOfRowsInSection(UITableView& tableView, long section) = 0;
    // A dequeued cell, set up for the row; answering none is a programming error.
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(
        UITableView& tableView, const NSIndexPath& indexPath) = 0;
};
