/*
 * Tests how the persistent store coordinator opens a SQLite store file against a model. A fixture
 * keeps one store path in a temporary folder, and its helpers save rows under an older model,
 * fetch all objects of an entity, read raw bytes and add the store with given options. The cases
 * cover reopening an older file under a newer model, refusing a changed model unless both
 * migration options are set, and reporting damaged files and missing folders with SQLite's codes
 * while leaving the bytes alone. They also check that only one SQLite store is accepted, and only
 * at a file URL, and that new files are readable only by their owner.
 */
#include <sys/stat.h>

#include <fstream>

#include <gmock/gmock.h>

#include "platform/store/StoreError.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

using namespace lumora::test;

using testing::ElementsAre;

// Builds a model description with a Show entity of the given attributes and, when asked, a Genre
// entity with a string slug.
nlohmann::json showModel(const nlohmann::json& showAttributes, bool withGenre) {
    nlohmann::json entities{{"Show", {{"attributes", showAttributes}}}};
    if (withGenre) {
        entities["Genre"] = {{"attributes", {{"slug", "string"}}}};
    }
    return {{"entities", entities}};
}

// The newer model adds two Show columns and a whole Genre entity, so opening an older file needs
// both new columns and a new table.
const nlohmann::json olderModel = showModel({{"title", "string"}}, false);
const nlohmann::json newerModel =
    showModel({{"title", "string"}, {"aired", "date"}, {"rating", "double"}}, true);

class CoordinatorTest : public testing::Test {
  protected:
    TemporaryFolder folder;
    // add reads this member on every call, so a test can reassign it first, as the missing-folder
    // test does.
    std::filesystem::path file = folder / "Shows.sqlite";

    // Writes one Show row per title through a context of its own under the older model, leaving a
    // file for the test to reopen.
    void saveTitles(const std::vector<std::string>& titles) {
        auto context = openContext(modelFromJSON(olderModel), file);
        for (const auto& title : titles) {
            context->insertNewObjectForEntityForName("Show")->setValue(title, "title");
        }
        ASSERT_TRUE(context->save());
    }

    // Fetches every object of an entity. A failed fetch is reported and gives an empty list, so
    // later size checks fail instead of reading a missing value.
    static NSManagedObjectContext::Objects all(NSManagedObjectContext& context,
                                               const std::string& entity) {
        auto request = NSFetchRequest::fetchRequestWithEntityName(entity);
        auto objects = context.executeFetchRequest(request);
        EXPECT_TRUE(objects);
        return objects.value_or(NSManagedObjectContext::Objects{});
    }

    // Reads the whole file as raw bytes, so damaged contents can be compared exactly.
    static std::string contents(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }

    SQLiteStore* add(const std::shared_ptr<NSPersistentStoreCoordinator>& coordinator,
                     const nlohmann::json& options, NSError* error) {
        return coordinator->addPersistentStoreWithType(
            NSSQLiteStoreType, NSURL::fileURLWithPath(file.string()), options, error);
    }
};

TEST_F(CoordinatorTest, ANewerModelOpensAnOlderFileWithItsRowsAndNewColumns) {
    saveTitles({"One", "Two"});

    auto context = openContext(modelFromJSON(newerModel), file);

    // The test relies on the fetch returning rows in the order they were saved, so shows[0] is
    // "One". The aired column reads as null for a row written before the column existed.
    auto shows = all(*context, "Show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0]->valueForKey("title"), StoreValue("One"));
    EXPECT_TRUE(shows[0]->valueForKey("aired").isNull());
    shows[0]->setValue(NSDate(42), "aired");
    shows[1]->setValue(4.5, "rating");
    context->insertNewObjectForEntityForName("Genre")->setValue("drama", "slug");
    ASSERT_TRUE(context->save());

    // A fresh coordinator over the same file proves the new columns and the Genre table reached
    // the file.
    auto reopened = openContext(modelFromJSON(newerModel), file);
    shows = all(*reopened, "Show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0]->valueForKey("aired"), StoreValue(NSDate(42)));
    EXPECT_EQ(shows[1]->valueForKey("rating"), StoreValue(4.5));
    auto genres = all(*reopened, "Genre");
    ASSERT_EQ(genres.size(), 1u);
    EXPECT_EQ(genres[0]->valueForKey("slug"), StoreValue("drama"));
}

TEST_F(CoordinatorTest, WithoutMigrationOptionsAChangedModelIsRefusedAndTheFileKept) {
    saveTitles({"One"});
    // None of these allows the change: no options at all, automatic migration without inferred
    // mapping, and inferred mapping turned off.
    const std::vector<nlohmann::json> withoutMigration{
        nullptr,
        {{NSMigratePersistentStoresAutomaticallyOption, true}},
        {{NSMigratePersistentStoresAutomaticallyOption, true},
         {NSInferMappingModelAutomaticallyOption, false}}};
    for (const auto& options : withoutMigration) {
        auto coordinator =
            std::make_shared<NSPersistentStoreCoordinator>(modelFromJSON(newerModel));
        NSError error;
        EXPECT_FALSE(add(coordinator, options, &error)) << options;
        EXPECT_EQ(error.code, StoreError::incompatibleStore);
        // A refused add leaves the coordinator with no store at all.
        EXPECT_FALSE(coordinator->persistentStore());
    }

    // The older model still reads the one saved row, so the refused attempts did not alter the
    // file.
    auto context = openContext(modelFromJSON(olderModel), file);
    EXPECT_EQ(all(*context, "Show").size(), 1u);
    // The same model needs no migration.
    auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(modelFromJSON(olderModel));
    // Null options and a null error pointer are both accepted when the schema matches.
    EXPECT_TRUE(add(coordinator, nullptr, nullptr));
}

TEST_F(CoordinatorTest, AFileThatIsNoDatabaseIsReportedAndLeftAlone) {
    struct Damage {
        std::string contents;
        // A file starting like a database is tried by SQLite, which may reset its companions.
        bool companionsKept;
    };
    // Three damages: 4096 copies of one byte, a file too short for a header, and SQLite's header
    // followed by filler.
    const std::vector<Damage> damages{
        {std::string(4096, '\x5a'), true},
        {"short", true},
        {std::string("SQLite format 3\0", 16) + std::string(4080, '\xff'), false}};
    for (const auto& [damaged, companionsKept] : damages) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            // Each of the three files gets the damage plus its own suffix, so a companion that is
            // swapped or rewritten shows up as a mismatch.
            writeText(file.string() + suffix, damaged + suffix);
        }
        auto coordinator =
            std::make_shared<NSPersistentStoreCoordinator>(modelFromJSON(olderModel));

        NSError error;
        EXPECT_FALSE(add(coordinator, migratingOptions(), &error));

        EXPECT_EQ(error.domain, StoreError::sqliteDomain);
        EXPECT_EQ(error.code, 26);  // SQLITE_NOTADB
        EXPECT_FALSE(coordinator->persistentStore());
        // The main file must be unchanged byte for byte in every case. Companions are checked only
        // where SQLite leaves them alone.
        EXPECT_TRUE(contents(file) == damaged);
        if (companionsKept) {
            EXPECT_TRUE(contents(file.string() + "-wal") == damaged + "-wal");
            EXPECT_TRUE(contents(file.string() + "-shm") == damaged + "-shm");
        }
    }
}

TEST_F(CoordinatorTest, AStoreInAMissingFolderCannotBeOpened) {
    // No folder named missing is ever created, so SQLite cannot create the file inside it.
    file = folder / "missing" / "Shows.sqlite";
    auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(modelFromJSON(olderModel));
    NSError error;
    EXPECT_FALSE(add(coordinator, migratingOptions(), &error));
    EXPECT_EQ(error.domain, StoreError::sqliteDomain);
    EXPECT_EQ(error.code, 14);  // SQLITE_CANTOPEN
}

TEST_F(CoordinatorTest, TakesOneSQLiteStoreAtAFileURL) {
    auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(modelFromJSON(olderModel));
    NSError error;
    EXPECT_FALSE(coordinator->addPersistentStoreWithType(
        "InMemory", NSURL::fileURLWithPath(file.string()), migratingOptions(), &error));
    EXPECT_EQ(error.code, StoreError::invalidStoreType);
    // A URL that is not a file URL is refused with the same code as a wrong store type.
    EXPECT_FALSE(coordinator->addPersistentStoreWithType(
        NSSQLiteStoreType, *NSURL::URLWithString("https://example.com/Shows.sqlite"),
        migratingOptions(), &error));
    EXPECT_EQ(error.code, StoreError::invalidStoreType);

    SQLiteStore* store = add(coordinator, migratingOptions(), &error);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->path(), file);
    // A second store is refused, and the first one stays the coordinator's only store.
    EXPECT_FALSE(add(coordinator, migratingOptions(), &error));
    EXPECT_EQ(coordinator->persistentStore(), store);
}

// The store may hold what the user watched: its file and SQLite's journal files beside it are
// the user's alone, whatever the umask.
TEST_F(CoordinatorTest, ANewStoreAndItsJournalFilesAreTheUsersOnly) {
    // A umask of 022 on its own would leave new files readable by group and others (0644), so the
    // expected 0600 must come from the store itself.
    const mode_t previous = ::umask(022);
    auto context = openContext(modelFromJSON(olderModel), file);
    context->insertNewObjectForEntityForName("Show")->setValue(std::string("One"), "title");
    ASSERT_TRUE(context->save());
    ::umask(previous);
    // The umask applies to the whole process, so it is put back before these checks to keep it
    // from reaching later tests.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        auto path = file;
        path += suffix;
        EXPECT_EQ(fileMode(path), 0600u) << path;
    }
}

}  // namespace
