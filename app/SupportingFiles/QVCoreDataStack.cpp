/*
 * Builds the local object store lazily in a chain: the context asks for the coordinator, and the
 * coordinator asks for the model. Each step keeps its result only once it is non-null, so a failed
 * step is tried again on the next call. The coordinator opens the SQLite file in the documents
 * folder with automatic migration. If that fails, the file and its companions are renamed aside
 * under a UTC timestamp and one fresh store is tried. Saving acts only on a context already made
 * and never creates one. Failures are logged and reported through null or false results, not
 * thrown.
 */
#include "app/SupportingFiles/QVCoreDataStack.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/SharedInstance.h"

namespace fs = std::filesystem;

namespace {

// The damaged copies and SQLite's -wal and -shm companions are all named by adding to this name.
constexpr const char* storeFileName = "Lumora.sqlite";

std::string describe(const NSError& error) {
    return fmt::format("Error Domain={} Code={} \"{}\"", error.domain, error.code,
                       error.localizedDescription());
}

void logUnresolvedError(const NSError& error) {
    LOG_ERROR("Unresolved error {}, {}", describe(error),
              error.userInfo.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The record logged when the store cannot be opened.
NSError initializationError(const NSError& storeError) {
    // The store's error goes in as the underlying error, with its domain, code and userInfo, so
    // the log shows both the general failure and its cause.
    return NSError::errorWithDomain(
        "YOUR_ERROR_DOMAIN", 9999,
        {{NSError::NSLocalizedDescriptionKey, "Failed to initialize the application's saved data"},
         {"NSLocalizedFailureReason",
          "There was an error creating or loading the application's saved data."},
         {"NSUnderlyingError",
          {{"domain", storeError.domain},
           {"code", storeError.code},
           {"userInfo", storeError.userInfo}}}});
}

// The floor drops the fraction, so 12.0 and 12.9 give the same text; the 16 characters of this
// format fit the 32-byte buffer.
std::string utcTimestamp(double secondsSince1970) {
    const auto seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

}  // namespace

std::shared_ptr<QVCoreDataStack> QVCoreDataStack::shared() {
    return SharedInstance<QVCoreDataStack>::get();
}

void QVCoreDataStack::resetShared() {
    SharedInstance<QVCoreDataStack>::reset();
}

// A missing resource leaves the cached model null, so every later call looks for it again.
std::shared_ptr<NSManagedObjectModel> QVCoreDataStack::managedObjectModel() {
    if (managedObjectModel_) {
        return managedObjectModel_;
    }
    auto path = NSBundle::mainBundle()->pathForResource("Lumora", "momd");
    if (!path) {
        LOG_ERROR("The data model Lumora.momd is missing from the main bundle");
        return nullptr;
    }
    NSError error;
    managedObjectModel_ =
        NSManagedObjectModel::modelWithContentsOfURL(NSURL::fileURLWithPath(*path), &error);
    // A failed read also leaves managedObjectModel_ null, with the same retry on the next call.
    if (!managedObjectModel_) {
        LOG_ERROR("Cannot read the data model: {}", error.localizedDescription());
    }
    return managedObjectModel_;
}

std::shared_ptr<NSPersistentStoreCoordinator> QVCoreDataStack::persistentStoreCoordinator() {
    if (persistentStoreCoordinator_) {
        return persistentStoreCoordinator_;
    }
    auto model = managedObjectModel();
    if (!model) {
        return nullptr;
    }
    auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(model);
    const NSURL storeURL =
        applicationDocumentsDirectory().URLByAppendingPathComponent(storeFileName);
    // Short-circuit order: the first open is tried, and only if it fails is the file moved aside;
    // only a successful move leads to a second open. When no file is at the path, the move answers
    // false and there is no second try.
    if (!_addStore(*coordinator, storeURL) &&
        !(_moveDamagedStoreAside(storeURL.path()) && _addStore(*coordinator, storeURL))) {
        return nullptr;
    }
    // Cached only after a store was added, so a failed open is retried on the next call instead of
    // staying null for good.
    persistentStoreCoordinator_ = coordinator;
    return persistentStoreCoordinator_;
}

std::shared_ptr<NSManagedObjectContext> QVCoreDataStack::managedObjectContext() {
    if (managedObjectContext_) {
        return managedObjectContext_;
    }
    auto coordinator = persistentStoreCoordinator();
    if (!coordinator) {
        return nullptr;
    }
    // A main-queue context, so it must be used from the main queue.
    managedObjectContext_ = NSManagedObjectContext::make(NSMainQueueConcurrencyType);
    managedObjectContext_->setPersistentStoreCoordinator(coordinator);
    return managedObjectContext_;
}

bool QVCoreDataStack::saveContext() {
    // With no context yet nothing can have been edited, and this call does not create one.
    if (!managedObjectContext_ || !managedObjectContext_->hasChanges()) {
        return true;
    }
    NSError error;
    if (managedObjectContext_->save(&error)) {
        return true;
    }
    logUnresolvedError(error);
    return false;
}

NSURL QVCoreDataStack::applicationDocumentsDirectory() {
    return NSURL::fileURLWithPath(DataFolder::documents().string());
}

bool QVCoreDataStack::_addStore(NSPersistentStoreCoordinator& coordinator, const NSURL& storeURL) {
    // These options let a store written by an older model version open through inferred migration,
    // instead of failing and being moved aside.
    const nlohmann::json options{{NSMigratePersistentStoresAutomaticallyOption, true},
                                 {NSInferMappingModelAutomaticallyOption, true}};
    NSError error;
    if (coordinator.addPersistentStoreWithType(NSSQLiteStoreType, storeURL, options, &error)) {
        return true;
    }
    logUnresolvedError(initializationError(error));
    return false;
}

// The history is disposable, but the file is kept for whoever wants to look into it; SQLite
// finds its companions by name, so they move along with it.
bool QVCoreDataStack::_moveDamagedStoreAside(const fs::path& storePath) {
    std::error_code error;
    // With no file there is nothing damaged to keep, so the caller does not retry the open.
    if (!fs::exists(storePath, error)) {
        return false;
    }
    const std::string keptName =
        storePath.string() + ".damaged-" + utcTimestamp(Clock::current().now());
    std::string kept = keptName;
    // Two failures in the same second would give the same name, so -2, -3 and so on are tried
    // until a name is free.
    for (int attempt = 2; fs::exists(kept, error); ++attempt) {
        kept = keptName + "-" + std::to_string(attempt);
    }
    // The companions move before the main file, which is the empty suffix. A failed rename stops
    // at once: renames already done stay done, and no new store is tried.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const fs::path from = storePath.string() + suffix;
        if (!fs::exists(from, error)) {
            continue;
        }
        // The rename reports through the same error_code, which the exists call just before has
        // cleared.
        fs::rename(from, kept + suffix, error);
        if (error) {
            LOG_ERROR("Cannot move {} aside: {}", from.string(), error.message());
            return false;
        }
    }
    LOG_ERROR("The store {} could not be opened; it is kept as {} and a new store is made",
              storePath.string(), kept);
    return true;
}
