#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"
#include "platform/store/NSManagedObjectModel.h"
#include "platform/store/SQLiteStore.h"

inline constexpr const char* NSSQLiteStoreType = "SQLite";
// Store options; a store whose file lacks entities or attributes of the model gains them only
// when both are YES.
inline constexpr const char* NSMigratePersistentStoresAutomaticallyOption =
    "NSMigratePersistentStoresAutomaticallyOption";
inline constexpr const char* NSInferMappingModelAutomaticallyOption =
    "NSInferMappingModelAutomaticallyOption";

// Joins a model to the one store file that keeps its objects.
class NSPersistentStoreCoordinator {
  public:
    explicit NSPersistentStoreCoordinator(std::shared_ptr<NSManagedObjectModel> model)
        : model_(std::move(model)) {}

    const std::shared_ptr<NSManagedObjectModel>& managedObjectModel() const { return model_; }

    // Opens the SQLite store at the file URL `storeURL` (see SQLiteStore::open). Answers null and
    // sets `*error` when the type is not NSSQLiteStoreType, the coordinator has a store already or
    // the file cannot be opened; the coordinator then keeps no store.
    SQLiteStore* addPersistentStoreWithType(const std::string& storeType, const NSURL& storeURL,
                                            const nlohmann::json& options,
                                            NSError* error = nullptr);

    // Null until a store was added.
    SQLiteStore* persistentStore() const { return store_.get(); }

  private:
    std::shared_ptr<NSManagedObjectModel> model_;
    std::unique_ptr<SQLiteStore> store_;
};
