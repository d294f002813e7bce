/*
 * Checks that a store request names the SQLite type, is the first for this coordinator and points
 * at a local file, then opens it as the coordinator's one store for its model.
 */
#include "platform/store/NSPersistentStoreCoordinator.h"

#include "platform/store/StoreError.h"

namespace {

bool optionIsSet(const nlohmann::json& options, const char* key) {
    if (!options.is_object()) {
        return false;
    }
    auto found = options.find(key);
    // Only a JSON true counts. A missing key, options that are not an object, or values such as
    // "YES" or 1 all leave the option off.
    return found != options.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

SQLiteStore* NSPersistentStoreCoordinator::addPersistentStoreWithType(const std::string& storeType,
                                                                      const NSURL& storeURL,
                                                                      const nlohmann::json& options,
                                                                      NSError* error) {
    if (storeType != NSSQLiteStoreType) {
        StoreError::report(error, StoreError::cocoaDomain, StoreError::invalidStoreType,
                           "Unsupported store type \"" + storeType + "\"");
        return nullptr;
    }
    if (store_) {
        StoreError::report(error, StoreError::cocoaDomain, StoreError::invalidStoreType,
                           "The coordinator has a store already");
        return nullptr;
    }
    if (!storeURL.isFileURL()) {
        StoreError::report(error, StoreError::cocoaDomain, StoreError::invalidStoreType,
                           "The store URL " + storeURL.absoluteString() + " is no file URL");
        return nullptr;
    }
    const bool migrate = optionIsSet(options, NSMigratePersistentStoresAutomaticallyOption) &&
                         optionIsSet(options, NSInferMappingModelAutomaticallyOption);
    // When open fails it returns null, so store_ stays empty and a later call may try again.
    // model_ is dereferenced here and so must not be null.
    store_ = SQLiteStore::open(storeURL.path(), *model_, migrate, error);
    return store_.get();
}
