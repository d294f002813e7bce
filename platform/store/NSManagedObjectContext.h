#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/store/NSFetchRequest.h"
#include "platform/store/NSManagedObject.h"
#include "platform/store/NSPersistentStoreCoordinator.h"

enum NSManagedObjectContextConcurrencyType { NSMainQueueConcurrencyType };

// The objects the app works with, over the coordinator's store; main thread only. Inserts,
// changes and deletions stay in the context until `save` writes them all in one transaction.
// Fetches see them already: unsaved inserts that match are found, deleted objects are not, and
// changed objects are matched and sorted by their current values. Each stored row has at most one
// object in a context.
class NSManagedObjectContext : public std::enable_shared_from_this<NSManagedObjectContext> {
  public:
    using Objects = std::vector<std::shared_ptr<NSManagedObject>>;

    static std::shared_ptr<NSManagedObjectContext> make(
        NSManagedObjectContextConcurrencyType concurrencyType);

    NSManagedObjectContextConcurrencyType concurrencyType() const { return concurrencyType_; }
    void setPersistentStoreCoordinator(std::shared_ptr<NSPersistentStoreCoordinator> coordinator) {
        coordinator_ = std::move(coordinator);
    }
    const std::shared_ptr<NSPersistentStoreCoordinator>& persistentStoreCoordinator() const {
        return coordinator_;
    }

    // A new object with every attribute nil. Without a coordinator, or for an entity the model
    // lacks, a programming error: std::logic_error.
    std::shared_ptr<NSManagedObject> insertNewObjectForEntityForName(const std::string& entityName);
    // No value (and `*error` says why) when there is no store, the request does not fit the
    // model (unknown entity or attribute, a value of another kind) or the store fails.
    std::optional<Objects> executeFetchRequest(const NSFetchRequest& request,
                                               NSError* error = nullptr);
    // An object of another context is a programming error: std::invalid_argument.
    void deleteObject(const std::shared_ptr<NSManagedObject>& object);

    bool hasChanges() const { return !inserted_.empty() || !updated_.empty() || !deleted_.empty(); }
    // Writes every change in one transaction. On failure nothing is written, `*error` says why
    // and the changes stay in the context for a later save.
    [[nodiscard]] bool save(NSError* error = nullptr);

  private:
    friend class NSManagedObject;
    using RowKey = std::pair<std::string, std::int64_t>;

    explicit NSManagedObjectContext(NSManagedObjectContextConcurrencyType concurrencyType)
        : concurrencyType_(concurrencyType) {}

    void _objectWasUpdated(std::shared_ptr<NSManagedObject> object);
    SQLiteStore* _store(NSError* error) const;
    std::shared_ptr<const NSEntityDescription> _entityForRequest(const NSFetchRequest& request,
                                                                 NSError* error) const;
    bool _hasChangesOfEntity(const NSEntityDescription& entity) const;
    std::shared_ptr<NSManagedObject> _objectForRow(
        const std::shared_ptr<const NSEntityDescription>& entity, SQLiteStore::Row row);
    void _applyChangesInMemory(const NSEntityDescription& entity, const NSFetchRequest& request,
                               Objects& objects) const;

    NSManagedObjectContextConcurrencyType concurrencyType_;
    std::shared_ptr<NSPersistentStoreCoordinator> coordinator_;
    std::map<RowKey, std::weak_ptr<NSManagedObject>> objectsByRow_;
    Objects inserted_;
    Objects updated_;
    Objects deleted_;
    std::uint64_t insertions_ = 0;
};
