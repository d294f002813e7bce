/*
 * Gives the search history its show-id lookup and two deletions, both going through the base
 * manager's find-and-delete by primary key.
 */
#include "app/DataManagers/QVSearchHistoryDataManager.h"

std::optional<NSPredicate> QVSearchHistoryDataManager::searchPredicateForPrimaryKey(
    const StoreValue& key) {
    return NSPredicate::predicateWithFormat("showId = %@", {key});
}

bool QVSearchHistoryDataManager::deleteSearchHistoryForShowWithId(const std::string& showId) {
    return deleteEntityByPrimaryKey(showId);
}

bool QVSearchHistoryDataManager::clearSearchHistory() {
    auto items = allSearchHistory();
    if (!items) {
        return false;
    }
    for (const Item& item : *items) {
        // Each row is deleted by its own showId, read back from the row.
        if (!deleteEntityByPrimaryKey(item->valueForKey(*primaryKey()))) {
            return false;
        }
    }
    return true;
}
