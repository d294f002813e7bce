/*
 * Tests for the shared store stack, each run on a fresh data folder with a manual clock set up by
 * FreshLaunchTest, with relaunch() closing the stack so the next use reopens the file. They cover
 * creating the store on first use and reopening it, saves that do nothing, and a damaged store
 * kept aside under a name built from the clock while a new one opens. They also cover a failed
 * save kept pending until a later save succeeds, and no context when the documents folder or the
 * model is unusable. The helpers always go through shared(), so after a relaunch they reach the
 * newly opened stack.
 */
#include <fstream>

#include "app/SupportingFiles/QVCoreDataStack.h"
#include "platform/foundation/NSBundle.h"
#include "tests/app/SupportingFiles/FreshLaunchTest.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/foundation/ScopedEnvironment.h"

namespace {

using namespace lumora::test;

using testing::HasSubstr;

class QVCoreDataStackTest : public FreshLaunchTest {
  protected:
    static std::shared_ptr<NSManagedObjectContext> context() {
        return QVCoreDataStack::shared()->managedObjectContext();
    }

    static void insertRow(const std::string& showId) {
        auto row = context()->insertNewObjectForEntityForName("QVSearchHistory");
        row->setValue(showId, "showId");
    }

    // Sorted by showId so the comparisons do not depend on insertion order. A failed fetch gives
    // an empty list, and a row without a showId shows as "<nil>".
    static std::vector<std::string> storedShowIds() {
        auto request = NSFetchRequest::fetchRequestWithEntityName("QVSearchHistory");
        request.sortDescriptors = {NSSortDescriptor::sortDescriptorWithKey("showId", true)};
        std::vector<std::string> ids;
        for (const auto& row :
             context()->executeFetchRequest(request).value_or(NSManagedObjectContext::Objects{})) {
            ids.push_back(row->valueForKey("showId").string().value_or("<nil>"));
        }
        return ids;
    }

    // Reads the whole file as bytes; the result is empty if the file cannot be opened.
    static std::string contents(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }
};

TEST_F(QVCoreDataStackTest, FirstUseCreatesTheStoreAndALaterLaunchOpensIt) {
    // Nothing exists before first use: opening is lazy.
    EXPECT_FALSE(std::filesystem::exists(storePath()));

    auto first = context();

    ASSERT_TRUE(first);
    EXPECT_TRUE(std::filesystem::exists(storePath()));
    EXPECT_EQ(context(), first);
    EXPECT_EQ(first->persistentStoreCoordinator(),
              QVCoreDataStack::shared()->persistentStoreCoordinator());
    EXPECT_TRUE(QVCoreDataStack::shared()->managedObjectModel()->entityForName("QVSearchHistory"));
    EXPECT_EQ(QVCoreDataStack::applicationDocumentsDirectory().URLByAppendingPathComponent(
                  "Lumora.sqlite"),
              NSURL::fileURLWithPath(storePath().string()));

    insertRow("show-1");
    EXPECT_TRUE(QVCoreDataStack::shared()->saveContext());
    relaunch();

    // A relaunch gives a new context whose rows come from the file.
    EXPECT_NE(context(), first);
    EXPECT_THAT(storedShowIds(), testing::ElementsAre("show-1"));
}

TEST_F(QVCoreDataStackTest, SavingWithoutAContextOrWithoutChangesDoesNothing) {
    LogCapture log;

    EXPECT_TRUE(QVCoreDataStack::shared()->saveContext());
    // Saving with no context open does not open the store, so no file appears.
    EXPECT_FALSE(std::filesystem::exists(storePath())) << "saving made no context";

    ASSERT_TRUE(context());
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_TRUE(QVCoreDataStack::shared()->saveContext());
    // Saving with no changes logs nothing.
    EXPECT_EQ(log.text(), "");
}

TEST_F(QVCoreDataStackTest, ADamagedStoreIsKeptAsideAndANewOneOpened) {
    std::filesystem::create_directories(storePath().parent_path());
    // Bytes that are not a SQLite file. Each companion file gets its suffix appended, so each kept
    // copy can be matched to its source.
    const std::string damagedStore(1024, '\x13');
    for (const char* suffix : {"", "-wal", "-shm"}) {
        writeText(storePath().string() + suffix, damagedStore + suffix);
    }
    LogCapture log;

    ASSERT_TRUE(context());

    // The manual clock starts at 2023-11-14 22:13:20 UTC.
    const std::string kept = storePath().string() + ".damaged-20231114T221320Z";
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_TRUE(contents(kept + suffix) == damagedStore + suffix) << suffix;
    }
    EXPECT_THAT(log.text(), HasSubstr("Unresolved error Error Domain=YOUR_ERROR_DOMAIN Code=9999 "
                                      "\"Failed to initialize the application's saved data\""));
    EXPECT_THAT(log.text(), HasSubstr("There was an error creating or loading the application's "
                                      "saved data."));
    EXPECT_THAT(log.text(), HasSubstr(R"("code":26,"domain":"NSSQLiteErrorDomain")"));
    // The log names where the damaged files went.
    EXPECT_THAT(log.text(), HasSubstr(kept));

    insertRow("after recovery");
    EXPECT_TRUE(QVCoreDataStack::shared()->saveContext());
    relaunch();
    EXPECT_THAT(storedShowIds(), testing::ElementsAre("after recovery"));

    // Damaged again within the same second: the first kept file stays as it is.
    relaunch();
    writeText(storePath(), "garbage");
    ASSERT_TRUE(context());
    EXPECT_TRUE(contents(kept) == damagedStore);
    EXPECT_EQ(contents(kept + "-2"), "garbage");
    // The new store opens empty.
    EXPECT_THAT(storedShowIds(), testing::ElementsAre());
}

TEST_F(QVCoreDataStackTest, AFailedSaveIsLoggedAndWrittenByALaterSave) {
    insertRow("kept");
    ASSERT_TRUE(QVCoreDataStack::shared()->saveContext());
    // The trigger, created through a separate connection, makes every insert into the entity's
    // table abort.
    runSQL(
        "CREATE TRIGGER refuse BEFORE INSERT ON ZQVSEARCHHISTORY BEGIN "
        "SELECT RAISE(ABORT, 'disk says no'); END");
    insertRow("pending");
    LogCapture log;

    EXPECT_FALSE(QVCoreDataStack::shared()->saveContext());

    EXPECT_THAT(log.text(), HasSubstr("Unresolved error Error Domain=NSSQLiteErrorDomain"));
    EXPECT_THAT(log.text(), HasSubstr("disk says no"));
    // The failed changes stay in the context, so the next save can write them.
    EXPECT_TRUE(context()->hasChanges());
    runSQL("DROP TRIGGER refuse");
    EXPECT_TRUE(QVCoreDataStack::shared()->saveContext());
    relaunch();
    EXPECT_THAT(storedShowIds(), testing::ElementsAre("kept", "pending"));
}

TEST_F(QVCoreDataStackTest, WithoutAUsableDocumentsFolderThereIsNoContext) {
    // A file where the documents folder should be makes the store path unusable.
    writeText(folder / "Documents", "a file where the folder should be");
    LogCapture log;

    EXPECT_FALSE(context());
    EXPECT_FALSE(QVCoreDataStack::shared()->persistentStoreCoordinator());
    // With no context, save still reports success.
    EXPECT_TRUE(QVCoreDataStack::shared()->saveContext());
    EXPECT_THAT(log.text(), HasSubstr("Failed to initialize the application's saved data"));
}

TEST_F(QVCoreDataStackTest, WithoutTheModelThereIsNoContext) {
    ScopedEnvironment resources("LUMORA_RESOURCES_DIR", (folder / "EmptyBundle").string());
    std::filesystem::create_directories(folder / "EmptyBundle");
    // The main bundle is reset so it is read again from the empty resources folder.
    NSBundle::resetMainBundle();
    LogCapture log;

    EXPECT_FALSE(QVCoreDataStack::shared()->managedObjectModel());
    EXPECT_FALSE(context());
    EXPECT_THAT(log.text(), HasSubstr("Lumora.momd is missing"));
    NSBundle::resetMainBundle();
}

}  // namespace
