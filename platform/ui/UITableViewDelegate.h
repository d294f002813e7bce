#pragma once

#include <memory>
#include <optional>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIScrollViewDelegate.h"

class UITableView;
class UITableViewCell;
class UIView;

// What a table view asks of and tells its delegate; also its scroll view's delegate. Every
// method is optional: heights answered with nothing leave the table's own.
class UITableViewDelegate : public UIScrollViewDelegate {
  public:
    // UITableViewAutomaticDimension asks the cell for its fitting height.
    virtual std::optional<CGFloat> heightForRowAtIndexPath(UITableView& /*tableView*/,
                                                           const NSIndexPath& /*indexPath*/) {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> heightForHeaderInSection(UITableView& /*tableView*/,
                                                            long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> heightForFooterInSection(UITableView& /*tableView*/,
                                                            long /*section*/) {
        return std::nullopt;
    }
    // Asked as a section's header (footer) of non-zero height comes into sight; nothing shows
    // an empty one.
    virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView& /*tableView*/,
                                                           long /*section*/) {
        return nullptr;
    }
    virtual std::shared_ptr<UIView> viewForFooterInSection(UITableView& /*tableView*/,
                                                           long /*section*/) {
        return nullptr;
    }

    // The row a tap selects instead (nothing: none).
    virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView& /*tableView*/,
                                                                const NSIndexPath& indexPath) {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(UITableView& /*tableView*/,
                                         const NSIndexPath& /*indexPath*/) {}
    virtual void didDeselectRowAtIndexPath(UITableView& /*tableView*/,
                                           const NSIndexPath& /*indexPath*/) {}

    // Just before a cell is shown (set up and placed); after it left the table.
    virtual void willDisplayCell(UITableView& /*tableView*/, UITableViewCell& /*cell*/,
                                 const NSIndexPath& /*indexPath*/) {}
    virtual void didEndDisplayingCell(UITableView& /*tableView*/, UITableViewCell& /*cell*/,
                                      const NSIndexPath& /*indexPath*/) {}
};
