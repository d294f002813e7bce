#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SupportingFiles/QVCoreDataStack.h"
#include "platform/foundation/Log.h"

// A capped history of one entity, newest first, kept in the app's object store. `Derived` fills
// the hooks by declaring static members of the same names; the ones here answer none, 0, or do
// nothing. Main thread only.
template <typename Derived>
class QVBaseHistoryDataManager {
  public:
    using Item = std::shared_ptr<NSManagedObject>;
    using Items = std::vector<Item>;

    // Hooks.
    static std::optional<std::string> modelClass() { return std::nullopt; }
    static long maximumRecords() { return 0; }
    // The attribute holding a row's identifying value.
    static std::optional<std::string> primaryKey() { return std::nullopt; }
    static std::optional<NSPredicate> searchPredicateForPrimaryKey(const StoreValue&) {
        return std::nullopt;
    }
    static std::optional<std::string> sortKey() { return std::nullopt; }
    template <typename Supporting>
    static void willUpdateManagedObject(NSManagedObject&, const Supporting&) {}
    // The identifying value of a supporting object (the one at `primaryKey`).
    template <typename Supporting>
    static StoreValue primaryKeyFromObject(const Supporting&) {
        return {};
    }

    // Every row, newest first; none when the fetch fails.
    static std::optional<Items> allItems() { return _fetchItems(std::nullopt, 0, 0); }
    // The rows matching `predicate` (all without one), newest first.
    static std::optional<Items> lookupItemsWithPredicate(
        const std::optional<NSPredicate>& predicate) {
        return _fetchItems(predicate, 20, 0);
    }
    static Item findEntityByPrimaryKey(const StoreValue& key) {
        auto predicate = Derived::searchPredicateForPrimaryKey(key);
        if (!predicate) {
            return nullptr;
        }
        auto items = _fetchItems(predicate, 0, 1);
        return items && !items->empty() ? items->front() : nullptr;
    }

    // Inserts or refreshes the row of `object`, saves, then trims the history to its maximum.
    // Answers whether the save succeeded; a failed save leaves the change in the context for a
    // later save. An object without an identifying value is refused.
    template <typename Supporting>
    static bool updateEntityForObject(const Supporting& object) {
        const StoreValue key = Derived::primaryKeyFromObject(object);
        if (key.isNull()) {
            LOG_WARNING("Not recording a {} without a key", Derived::modelClass().value_or("row"));
            return false;
        }
        bool saved = false;
        if (Item item = Derived::findEntityByPrimaryKey(key)) {
            Derived::willUpdateManagedObject(*item, object);
            saved = _persistEntityChanges();
        } else if (_createEntityForObject(object)) {
            saved = _persistEntityChanges();
        }
        Derived::purgeOldEntities();
        return saved;
    }

    // Deletes the row of `key` and saves; NO when there is no such row or the save fails.
    static bool deleteEntityByPrimaryKey(const StoreValue& key) {
        Item item = Derived::findEntityByPrimaryKey(key);
        return item && _deleteItem(item);
    }

    // Deletes the rows beyond the newest `maximumRecords`, each deletion saved by itself.
    static void purgeOldEntities() {
        auto items = Derived::allItems();
        const auto keep = static_cast<std::size_t>(std::max(0L, Derived::maximumRecords()));
        if (!items || items->size() <= keep) {
            return;
        }
        // The rows themselves, not the first row of each one's key, so that only old rows go.
        std::for_each(items->begin() + static_cast<std::ptrdiff_t>(keep), items->end(),
                      [](const Item& item) { _deleteItem(item); });
    }

  private:
    static std::shared_ptr<NSManagedObjectContext> _managedObjectContext() {
        return QVCoreDataStack::shared()->managedObjectContext();
    }

    // A new row filled from `object`; null without a store.
    template <typename Supporting>
    static Item _createEntityForObject(const Supporting& object) {
        auto context = _managedObjectContext();
        auto entityName = Derived::modelClass();
        if (!context || !entityName) {
            return nullptr;
        }
        Item item = context->insertNewObjectForEntityForName(*entityName);
        Derived::willUpdateManagedObject(*item, object);
        return item;
    }

    // Saves the context; YES when no error was reported.
    static bool _persistEntityChanges() {
        auto context = _managedObjectContext();
        if (!context) {
            return false;
        }
        NSError error;
        if (!context->save(&error)) {
            LOG_ERROR("Cannot save the {} changes: {}", Derived::modelClass().value_or("history"),
                      error.localizedDescription());
            return false;
        }
        return true;
    }

    static std::optional<Items> _fetchItems(const std::optional<NSPredicate>& predicate,
                                            std::size_t batchSize, std::size_t limit) {
        auto context = _managedObjectContext();
        auto entityName = Derived::modelClass();
        if (!context || !entityName) {
            return std::nullopt;
        }
        auto request = NSFetchRequest::fetchRequestWithEntityName(*entityName);
        request.predicate = predicate;
        if (auto key = Derived::sortKey()) {
            request.sortDescriptors = {NSSortDescriptor::sortDescriptorWithKey(*key, false)};
        }
        request.fetchBatchSize = batchSize;
        request.fetchLimit = limit;
        NSError error;
        auto items = context->executeFetchRequest(request, &error);
        if (!items) {
            LOG_ERROR("Cannot read the {} rows: {}", *entityName, error.localizedDescription());
        }
        return items;
    }

    static bool _deleteItem(const Item& item) {
        auto context = _managedObjectContext();
        if (!context) {
            return false;
        }
        context->deleteObject(item);
        return _persistEntityChanges();
    }
};
