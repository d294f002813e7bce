#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/NSIndexSet.h"

// The changes of one update of a collection or table view, and the places they move old
// sections and items to. As on the platform, deletions and reloads name old places, insertions
// new ones, whatever order they were made in; a reload is a deletion and an insertion of the
// same element, a move a deletion and an insertion that keeps its view.
class UIListUpdate {
  public:
    void insertSections(const NSIndexSet& sections);
    void deleteSections(const NSIndexSet& sections);
    void reloadSections(const NSIndexSet& sections);
    void moveSection(long section, long newSection);
    void insertItems(const std::vector<NSIndexPath>& indexPaths);
    void deleteItems(const std::vector<NSIndexPath>& indexPaths);
    void reloadItems(const std::vector<NSIndexPath>& indexPaths);
    void moveItem(const NSIndexPath& indexPath, const NSIndexPath& newIndexPath);

    // Where the old sections and items are after the update.
    struct Mapping {
        // Per old section: its new index; nothing when it is deleted or reloaded.
        std::vector<std::optional<long>> sections;
        // Old item to new item, for every item that keeps its view (not deleted or reloaded).
        std::map<NSIndexPath, NSIndexPath> items;
        // New items that appear: inserted, reloaded, or in an inserted or reloaded section.
        std::set<NSIndexPath> appearing;
        // New sections that appear: inserted or reloaded.
        std::set<long> appearingSections;
    };

    // Checks the counts the data source gives after the update (`newCounts`, items per section)
    // against those before it and the changes, as the platform does. A mismatch, or a change
    // naming a place that does not exist, is a programming error: logged as an error record and
    // thrown as std::logic_error. `list` ("collection view", "table view") and `element`
    // ("item", "row") name things in the message.
    Mapping resolve(const std::vector<long>& oldCounts, const std::vector<long>& newCounts,
                    const char* list, const char* element) const;

  private:
    std::set<long> insertedSections_;
    std::set<long> deletedSections_;
    std::set<long> reloadedSections_;
    std::map<long, long> movedSections_;
    std::set<NSIndexPath> insertedItems_;
    std::set<NSIndexPath> deletedItems_;
    std::set<NSIndexPath> reloadedItems_;
    std::map<NSIndexPath, NSIndexPath> movedItems_;
};
