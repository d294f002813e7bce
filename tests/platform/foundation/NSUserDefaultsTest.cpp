/*
 * Checks user defaults persisted as defaults.json under the data folder. It covers typed reads of
 * missing and stored values, survival across a simulated relaunch, recovery from corrupt or
 * unreadable files, and the reporting of failed writes. Each test works through the shared
 * standard instance, and relaunched() drops that instance so the next access reloads from the
 * file.
 */
#include "platform/foundation/NSUserDefaults.h"

#include <gmock/gmock.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;
using testing::Optional;

namespace {

using namespace lumora::test;

class NSUserDefaultsTest : public testing::Test {
  protected:
    static fs::path file() { return DataFolder::root() / "defaults.json"; }

    // After the reset, standardUserDefaults builds a new instance from the file. Values set
    // earlier are already stored there even without a synchronize call, which the removal test
    // relies on.
    static std::shared_ptr<NSUserDefaults> relaunched() {
        NSUserDefaults::resetStandardUserDefaults();
        return NSUserDefaults::standardUserDefaults();
    }
};

}  // namespace

TEST_F(NSUserDefaultsTest, AKeyNeverSetReadsAsAbsent) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // A missing key reads as false, 0, 0.0 or nullopt, and reading alone creates no file.
    EXPECT_FALSE(defaults->boolForKey("flag"));
    EXPECT_EQ(defaults->integerForKey("count"), 0);
    EXPECT_EQ(defaults->doubleForKey("ratio"), 0.0);
    EXPECT_EQ(defaults->stringForKey("name"), std::nullopt);
    EXPECT_EQ(defaults->objectForKey("flag"), std::nullopt);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(NSUserDefaultsTest, ValuesSetAreReadAtOnceAndAfterARelaunch) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, "flag");
    defaults->setInteger(-42, "count");
    defaults->setDouble(2.5, "ratio");
    defaults->setObject("Ñandú", "name");
    defaults->setObject(json{{"a", 1}, {"b", {true, "x"}}}, "settings");
    defaults->setObject(json::array({1, 2, 3}), "list");
    EXPECT_TRUE(defaults->boolForKey("flag"));
    ASSERT_TRUE(defaults->synchronize());

    // The same checks run on the live instance and on one reloaded from the file.
    for (const auto& read : {defaults, relaunched()}) {
        EXPECT_TRUE(read->boolForKey("flag"));
        EXPECT_EQ(read->integerForKey("count"), -42);
        EXPECT_EQ(read->doubleForKey("ratio"), 2.5);
        EXPECT_THAT(read->stringForKey("name"), Optional(std::string("Ñandú")));
        EXPECT_THAT(read->dictionaryForKey("settings"),
                    Optional(json{{"a", 1}, {"b", {true, "x"}}}));
        EXPECT_THAT(read->arrayForKey("list"), Optional(json::array({1, 2, 3})));
        // Container getters refuse the other container kind instead of converting it.
        EXPECT_EQ(read->arrayForKey("settings"), std::nullopt);
        EXPECT_EQ(read->dictionaryForKey("list"), std::nullopt);
    }
    // The file is readable and writable by its owner only.
    EXPECT_EQ(fileMode(file()), 0600);
}

TEST_F(NSUserDefaultsTest, RemovingAKeyOrSettingNullLastsAcrossARelaunch) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, "kept");
    defaults->setBool(true, "removed");
    defaults->setInteger(3, "nulled");
    defaults->removeObjectForKey("removed");
    // Setting null removes the key just as removeObjectForKey does, and both removals reach the
    // file.
    defaults->setObject(nullptr, "nulled");

    auto read = relaunched();
    EXPECT_TRUE(read->boolForKey("kept"));
    EXPECT_EQ(read->objectForKey("removed"), std::nullopt);
    EXPECT_EQ(read->objectForKey("nulled"), std::nullopt);
}

TEST_F(NSUserDefaultsTest, TypedGettersConvertStoredValues) {
    struct Case {
        json stored;
        bool asBool;
        long asInteger;
        double asDouble;
        std::optional<std::string> asString;
    };
    // Strings convert by their leading number, so 12 apples gives 12 and true, and 1e400 overflows
    // to the largest long and HUGE_VAL. YES reads as true and no as false, and 0.75 gives the
    // integer 0. stringForKey gives text for numbers but nullopt for bools and arrays.
    const Case cases[] = {
        {true, true, 1, 1.0, std::nullopt},
        {false, false, 0, 0.0, std::nullopt},
        {7, true, 7, 7.0, "7"},
        {0.75, true, 0, 0.75, "0.75"},
        {"YES", true, 0, 0.0, "YES"},
        {"no", false, 0, 0.0, "no"},
        {"12 apples", true, 12, 12.0, "12 apples"},
        {"1e400", true, std::numeric_limits<long>::max(), HUGE_VAL, "1e400"},
        {json::array({1}), false, 0, 0.0, std::nullopt},
    };
    auto defaults = NSUserDefaults::standardUserDefaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        defaults->setObject(c.stored, "value");
        EXPECT_EQ(defaults->boolForKey("value"), c.asBool);
        EXPECT_EQ(defaults->integerForKey("value"), c.asInteger);
        EXPECT_EQ(defaults->doubleForKey("value"), c.asDouble);
        EXPECT_EQ(defaults->stringForKey("value"), c.asString);
    }
}

TEST_F(NSUserDefaultsTest, CorruptFileReadsEmptyIsLoggedAndKeptAside) {
    // Each case is a file body that cannot be loaded as a JSON object.
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {{"not JSON", "{\"flag\": tr"},
                 {"not an object", "[true]"},
                 {"empty", ""},
                 // Deeper than any stack would take once it is copied or written again.
                 {"nested too deep",
                  "{\"flag\": " + std::string(50000, '[') + std::string(50000, ']') + "}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(file(), c.contents);
        LogCapture log;
        auto defaults = relaunched();
        EXPECT_FALSE(defaults->boolForKey("flag"));
        EXPECT_THAT(log.text(), HasSubstr("defaults.json holds no JSON object"));
        // The bad file is kept aside under its name with .corrupt appended, holding exactly its
        // old bytes.
        EXPECT_THAT(AtomicFile::read(file().string() + ".corrupt"), Optional(c.contents));

        // After a corrupt load, new values still save and reload.
        defaults->setBool(true, "flag");
        EXPECT_TRUE(relaunched()->boolForKey("flag"));
    }
}

TEST_F(NSUserDefaultsTest, UnreadableFileReadsEmptyAndIsLogged) {
    // A directory in the file's place makes the file unreadable.
    fs::create_directory(file());
    LogCapture log;
    auto defaults = relaunched();
    EXPECT_EQ(defaults->dictionaryRepresentation(), json::object());
    EXPECT_THAT(log.text(), HasSubstr("defaults.json cannot be read"));

    // Saving still works afterwards, and the saved value reloads.
    defaults->setInteger(5, "count");
    EXPECT_TRUE(defaults->synchronize());
    EXPECT_EQ(relaunched()->integerForKey("count"), 5);
}

TEST_F(NSUserDefaultsTest, SynchronizeReportsAndRetriesAFailedWrite) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(1, "count");
    fs::remove(file());
    fs::create_directory(file());  // the file's place is taken, so writes fail

    defaults->setInteger(2, "count");
    // The value changes in memory even though the write behind it fails.
    EXPECT_EQ(defaults->integerForKey("count"), 2);
    EXPECT_FALSE(defaults->synchronize());

    fs::remove(file());
    // With the place free again, synchronize writes the pending value, so the relaunch reads 2.
    EXPECT_TRUE(defaults->synchronize());
    EXPECT_EQ(relaunched()->integerForKey("count"), 2);
}
