/*
 * Builds the models, options and contexts that the store tests share, and runs raw SQL against a
 * store file. A failure while building is reported as a test failure with the error's description,
 * but the helpers still return. A caller can therefore get a null model, or a context whose
 * coordinator has no store.
 */
#include "tests/platform/store/StoreTestSupport.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace lumora::test {

std::shared_ptr<NSManagedObjectModel> itemModel() {
    return modelFromJSON({{"entities",
                           {{"Item",
                             {{"attributes",
                               {{"name", "string"},
                                {"when", "date"},
                                {"score", "double"},
                                {"count", "integer"},
                                {"flag", "boolean"}}}}}}}});
}

std::shared_ptr<NSManagedObjectModel> modelFromJSON(const nlohmann::json& description) {
    NSError error;
    auto model = NSManagedObjectModel::modelWithJSON(description, &error);
    EXPECT_TRUE(model) << error.localizedDescription();
    return model;
}

nlohmann::json migratingOptions() {
    // The coordinator tests show that only both options together let a store open under a changed
    // model.
    return {{NSMigratePersistentStoresAutomaticallyOption, true},
            {NSInferMappingModelAutomaticallyOption, true}};
}

std::shared_ptr<NSManagedObjectContext> openContext(std::shared_ptr<NSManagedObjectModel> model,
                                                    const std::filesystem::path& path) {
    auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(std::move(model));
    NSError error;
    EXPECT_TRUE(coordinator->addPersistentStoreWithType(
        NSSQLiteStoreType, NSURL::fileURLWithPath(path.string()), migratingOptions(), &error))
        << error.localizedDescription();
    auto context = NSManagedObjectContext::make(NSMainQueueConcurrencyType);
    context->setPersistentStoreCoordinator(std::move(coordinator));
    return context;
}

void runSQL(const std::filesystem::path& path, const std::string& sql) {
    // The file is opened read-write without the create flag, so it must already exist.
    SQLite::Database database(path.string(), SQLite::OPEN_READWRITE);
    database.exec(sql);
}

}  // namespace lumora::test
