#pragma once

#include <memory>

#include "platform/foundation/NSURL.h"
#include "platform/store/NSManagedObjectContext.h"

// The app's local object store: the "Lumora" model, one SQLite store "Lumora.sqlite" in the
// documents folder and a main-queue context, each made on first use and then kept. The app
// delegate owns one and hands it out; the data managers reach it through shared().
//
// A store that cannot be opened does not end the app: the damaged file (with its -wal and -shm
// companions) is kept aside as "Lumora.sqlite.damaged-<UTC time>" and a new empty store is
// opened in its place. Only when that fails too are there no coordinator and no context.
class QVCoreDataStack {
  public:
    static std::shared_ptr<QVCoreDataStack> shared();
    // Drops the shared stack and with it the open store; the next shared() opens it again, as a
    // new launch would.
    static void resetShared();

    // Null when the model resource is missing or invalid.
    std::shared_ptr<NSManagedObjectModel> managedObjectModel();
    // Null when no store could be opened.
    std::shared_ptr<NSPersistentStoreCoordinator> persistentStoreCoordinator();
    // Null when there is no coordinator.
    std::shared_ptr<NSManagedObjectContext> managedObjectContext();

    // Saves the context when it exists and has changes. A failed save is logged and its changes
    // stay in the context for a later save. Answers whether nothing is left unsaved.
    bool saveContext();

    static NSURL applicationDocumentsDirectory();

  private:
    std::shared_ptr<NSManagedObjectModel> managedObjectModel_;
    std::shared_ptr<NSPersistentStoreCoordinator> persistentStoreCoordinator_;
    std::shared_ptr<NSManagedObjectContext> managedObjectContext_;

    static bool _addStore(NSPersistentStoreCoordinator& coordinator, const NSURL& storeURL);
    static bool _moveDamagedStoreAside(const std::filesystem::path& storePath);
};
