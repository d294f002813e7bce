/*
 * Supplies the fallback cell for a table data source with no cell of its own: it logs the class
 * and index path, then returns a blank cell.
 */
#include "app/DataSources/QVBaseTableDataSource.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UITableViewCell.h"

std::shared_ptr<UITableViewCell> QVBaseTableDataSource::cellForRowAtIndexPath(
    UITableView& /*tableView*/, const NSIndexPath& indexPath) {
    LOG_ERROR("{} has no cell for {}: showing an empty one", NSStringFromClass(*this),
              indexPath.description());
    return std::make_shared<UITableViewCell>();
}
