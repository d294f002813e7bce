#pragma once

#include <concepts>

#include "app/DataManagers/QVBaseHistoryDataManager.h"
#include "app/DataManagers/QVSearchHistory.h"
#include "platform/foundation/NSDate.h"

// What the search history records of a show: its id and its title (`name`), each a string or
// absent.
template <typename Show>
concept QVSearchHistoryShow = requires(const Show& show) {
    { show.showId } -> std::convertible_to<std::optional<std::string>>;
    { show.name } -> std::convertible_to<std::optional<std::string>>;
};

// The shows most recently opened from search: at most ten, newest first, one row per show id.
class QVSearchHistoryDataManager : public QVBaseHistoryDataManager<QVSearchHistoryDataManager> {
  public:
    static std::optional<std::string> modelClass() { return QVSearchHistory::entityName; }
    static long maximumRecords() { return 10; }
    static std::optional<std::string> primaryKey() { return QVSearchHistory::showIdKey; }
    static std::optional<NSPredicate> searchPredicateForPrimaryKey(const StoreValue& key);
    static std::optional<std::string> sortKey() { return QVSearchHistory::lastUpdatedKey; }
    template <QVSearchHistoryShow Show>
    static void willUpdateManagedObject(NSManagedObject& item, const Show& show) {
        item.setValue(NSDate::date(), QVSearchHistory::lastUpdatedKey);
        item.setValue(std::optional<std::string>(show.name), QVSearchHistory::showTitleKey);
        item.setValue(std::optional<std::string>(show.showId), QVSearchHistory::showIdKey);
    }
    template <QVSearchHistoryShow Show>
    static StoreValue primaryKeyFromObject(const Show& show) {
        return std::optional<std::string>(show.showId);
    }

    static std::optional<Items> allSearchHistory() { return allItems(); }
    // Records that `show` was opened now: it moves to the top (with its current title) or joins
    // the list, and the oldest beyond ten leave it. Answers whether the change was saved.
    template <QVSearchHistoryShow Show>
    static bool updateSearchHistoryForShow(const Show& show) {
        return updateEntityForObject(show);
    }
    static bool deleteSearchHistoryForShowWithId(const std::string& showId);
    // Deletes every row, newest first, stopping at the first deletion that fails. NO when a
    // deletion failed or the list could not be read.
    static bool clearSearchHistory();
};
