/*
 * Tests NSManagedObjectContext over a SQLite file in a temporary folder, opened with
 * openContext(itemModel(), file). The fixture inserts Items by name and score, fetches them sorted
 * by name, and opens the same file in a second context to see only what was saved. The tests cover
 * each value kind surviving a reopen, refused kinds and keys, predicates answered alike by the
 * store and by unsaved objects, and text shaped like SQL kept as plain values. They also cover
 * sorting and limits, unsaved inserts, updates and deletions, object identity, a failing save, bad
 * requests and a context with no store.
 */
#include <gmock/gmock.h>

#include "platform/store/StoreError.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

using namespace lumora::test;

using testing::ElementsAre;
using testing::ElementsAreArray;
using Objects = NSManagedObjectContext::Objects;

class ContextTest : public testing::Test {
  protected:
    TemporaryFolder folder;
    std::filesystem::path file = folder / "Items.sqlite";
    std::shared_ptr<NSManagedObjectContext> context = openContext(itemModel(), file);

    std::shared_ptr<NSManagedObject> insert(const std::string& name, double score) {
        auto item = context->insertNewObjectForEntityForName("Item");
        item->setValue(name, "name");
        item->setValue(score, "score");
        return item;
    }

    // Fails the test with the error's description when the fetch gives nothing, and returns an
    // empty list so callers can go on.
    Objects fetch(NSFetchRequest request, const std::shared_ptr<NSManagedObjectContext>& from) {
        NSError error;
        auto objects = from->executeFetchRequest(request, &error);
        EXPECT_TRUE(objects) << error.localizedDescription();
        return objects.value_or(Objects{});
    }

    // Sorts by name ascending so name lists compare in a fixed order; with no predicate, every
    // Item is fetched.
    Objects fetch(std::optional<NSPredicate> predicate = std::nullopt) {
        auto request = NSFetchRequest::fetchRequestWithEntityName("Item");
        request.predicate = std::move(predicate);
        request.sortDescriptors = {NSSortDescriptor::sortDescriptorWithKey("name", true)};
        return fetch(request, context);
    }

    // A missing name shows as <nil>, so such objects still take a place in the list.
    static std::vector<std::string> names(const Objects& objects) {
        std::vector<std::string> result;
        for (const auto& object : objects) {
            result.push_back(object->valueForKey("name").string().value_or("<nil>"));
        }
        return result;
    }

    void save() {
        NSError error;
        // ASSERT_TRUE only leaves this helper; the calling test carries on after a failed save.
        ASSERT_TRUE(context->save(&error)) << error.localizedDescription();
    }

    // A context of its own on the same file, as the next launch would have.
    std::shared_ptr<NSManagedObjectContext> reopen() { return openContext(itemModel(), file); }
};

TEST_F(ContextTest, EveryKindOfValueSurvivesSavingAndReopening) {
    auto item = context->insertNewObjectForEntityForName("Item");
    item->setValue("Café \"quoted\" 'text'", "name");
    item->setValue(NSDate(1'700'000'123.25), "when");
    item->setValue(7, "score");  // an integer kept in a double attribute
    // 9'007'199'254'740'993 is 2^53 + 1, which a double cannot hold exactly, so the check shows
    // that count keeps 64-bit integers.
    item->setValue(std::int64_t{9'007'199'254'740'993}, "count");
    item->setValue(true, "flag");
    context->insertNewObjectForEntityForName("Item");  // every attribute nil
    save();

    // Reading back through a fresh context makes the values come from the file, not from objects
    // in memory.
    Objects stored = fetch(NSFetchRequest::fetchRequestWithEntityName("Item"), reopen());

    ASSERT_EQ(stored.size(), 2u);
    const auto& full = stored[0];
    EXPECT_EQ(full->valueForKey("name"), StoreValue("Café \"quoted\" 'text'"));
    EXPECT_EQ(full->valueForKey("when"), StoreValue(NSDate(1'700'000'123.25)));
    // The integer 7 comes back as the double 7.0, the attribute's kind.
    EXPECT_EQ(full->valueForKey("score"), StoreValue(7.0));
    EXPECT_EQ(full->valueForKey("count"), StoreValue(std::int64_t{9'007'199'254'740'993}));
    EXPECT_EQ(full->valueForKey("flag"), StoreValue(true));
    for (const char* key : {"name", "when", "score", "count", "flag"}) {
        EXPECT_TRUE(stored[1]->valueForKey(key).isNull()) << key;
    }
}

TEST_F(ContextTest, SettingAValueOfAnotherKindOrAnUnknownKeyIsRefused) {
    auto item = context->insertNewObjectForEntityForName("Item");
    // Kind mismatches and unknown keys throw invalid_argument and an unknown entity throws
    // logic_error; the refused count is left null.
    EXPECT_THROW(item->setValue(1.5, "count"), std::invalid_argument);
    EXPECT_THROW(item->setValue("yes", "flag"), std::invalid_argument);
    EXPECT_THROW(item->setValue(NSDate(1), "name"), std::invalid_argument);
    EXPECT_THROW(item->setValue("x", "missing"), std::invalid_argument);
    EXPECT_THROW(item->valueForKey("missing"), std::invalid_argument);
    EXPECT_THROW(context->insertNewObjectForEntityForName("Missing"), std::logic_error);
    EXPECT_TRUE(item->valueForKey("count").isNull());
}

struct PredicateCase {
    const char* format;
    std::vector<StoreValue> arguments;
    // The expected names are in ascending order, matching the fetch's sort.
    std::vector<std::string> expected;  // by name
};

// Names each parameterised instance by its format in gtest output.
void PrintTo(const PredicateCase& testCase, std::ostream* out) {
    *out << testCase.format;
}

class ContextPredicate : public ContextTest, public testing::WithParamInterface<PredicateCase> {
  protected:
    void SetUp() override {
        // The rows have distinct scores and mixed flags, and gamma has no date, so null
        // comparisons have something to tell apart.
        const std::vector<std::tuple<const char*, double, bool, StoreValue>> rows{
            {"alpha", 1, true, NSDate(100)},
            {"beta", 2, false, NSDate(200)},
            {"gamma", 3, true, StoreValue()},
            {"x'); DROP TABLE ZITEM; --", 4, false, NSDate(400)}};
        for (const auto& [name, score, flag, when] : rows) {
            auto item = insert(name, score);
            item->setValue(flag, "flag");
            item->setValue(when, "when");
        }
        save();
    }
};

TEST_P(ContextPredicate, TheStoreAndTheUnsavedChangesAnswerAlike) {
    const PredicateCase& testCase = GetParam();
    const auto predicate = NSPredicate::predicateWithFormat(testCase.format, testCase.arguments);

    EXPECT_THAT(names(fetch(predicate)), ElementsAreArray(testCase.expected)) << "from the store";

    // An unsaved change of the entity makes the context match every object in memory.
    auto extra = insert("zzz-unsaved", -1);
    extra->setValue(true, "flag");
    std::vector<std::string> withExtra = testCase.expected;
    // The predicate, evaluated in memory, decides whether the extra row is expected. Its name
    // zzz-unsaved sorts last, so it is appended.
    if (predicate.evaluateWithObject(*extra)) {
        withExtra.push_back("zzz-unsaved");
    }
    EXPECT_THAT(names(fetch(predicate)), ElementsAreArray(withExtra)) << "with unsaved changes";
}

// For example, score > 1.5 AND flag = true leaves only gamma (3, true). when = nil picks gamma,
// whose date was never set, while when > nil matches nothing. Comparing with BETA finds nothing,
// so matching is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, ContextPredicate,
    testing::Values(
        PredicateCase{"name = %@", {"beta"}, {"beta"}}, PredicateCase{"name = %@", {"BETA"}, {}},
        PredicateCase{"name != %@", {"beta"}, {"alpha", "gamma", "x'); DROP TABLE ZITEM; --"}},
        // Text that looks like SQL is only ever a value.
        PredicateCase{"name = %@", {"x'); DROP TABLE ZITEM; --"}, {"x'); DROP TABLE ZITEM; --"}},
        PredicateCase{"name = %@", {"' OR '1'='1"}, {}},
        PredicateCase{"score < %@", {2}, {"alpha"}},
        PredicateCase{"score <= %@", {2.0}, {"alpha", "beta"}},
        PredicateCase{"score > %@ AND flag = %@", {1.5, true}, {"gamma"}},
        PredicateCase{"score >= %@", {3}, {"gamma", "x'); DROP TABLE ZITEM; --"}},
        PredicateCase{"when = %@", {nullptr}, {"gamma"}},
        PredicateCase{"when != %@", {nullptr}, {"alpha", "beta", "x'); DROP TABLE ZITEM; --"}},
        PredicateCase{"when < %@", {NSDate(300)}, {"alpha", "beta"}},
        PredicateCase{"when > %@", {nullptr}, {}},
        PredicateCase{
            "flag = %@ AND name > %@", {false, "b"}, {"beta", "x'); DROP TABLE ZITEM; --"}}));

TEST_F(ContextTest, TextThatLooksLikeSQLIsStoredAsIs) {
    const std::string hostile = "x'); DROP TABLE ZITEM; --";
    insert(hostile, 1);
    // This second name carries a double quote and SQL after it. Both rows survive, and only an
    // exact value finds them.
    insert("Robert\"; DELETE FROM ZITEM; --", 2);
    save();

    auto reopened = reopen();
    auto request = NSFetchRequest::fetchRequestWithEntityName("Item");
    request.predicate = NSPredicate::predicateWithFormat("name = %@", {hostile});
    Objects found = fetch(request, reopened);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->valueForKey("name"), StoreValue(hostile));
    EXPECT_EQ(fetch(NSFetchRequest::fetchRequestWithEntityName("Item"), reopened).size(), 2u);
}

TEST_F(ContextTest, SortsByEachDescriptorThenByAgeAndAppliesTheLimit) {
    for (const auto& [name, score] : std::vector<std::pair<const char*, double>>{
             {"b", 2}, {"a", 2}, {"c", 5}, {"d", 1}, {"e", 2}}) {
        insert(name, score);
    }
    auto request = NSFetchRequest::fetchRequestWithEntityName("Item");
    request.sortDescriptors = {NSSortDescriptor::sortDescriptorWithKey("score", false)};
    // Score descending puts c (5) first, then the three 2s b, a and e in the order they were
    // inserted. The limit of 4 leaves out d (1).
    request.fetchLimit = 4;

    // Unsaved (sorted in memory), then saved (sorted by SQLite): the same order either way.
    EXPECT_THAT(names(fetch(request, context)), ElementsAre("c", "b", "a", "e"));
    save();
    EXPECT_THAT(names(fetch(request, context)), ElementsAre("c", "b", "a", "e"));
    EXPECT_THAT(names(fetch(request, reopen())), ElementsAre("c", "b", "a", "e"));

    request.sortDescriptors.push_back(NSSortDescriptor::sortDescriptorWithKey("name", true));
    // A fetchLimit of 0 means no limit, and the name key now orders the tie as a, b, e, with d
    // last.
    request.fetchLimit = 0;
    EXPECT_THAT(names(fetch(request, context)), ElementsAre("c", "a", "b", "e", "d"));
}

TEST_F(ContextTest, FetchesSeeUnsavedInsertsChangesAndDeletions) {
    auto kept = insert("kept", 1);
    auto removed = insert("removed", 2);
    auto renamed = insert("old name", 3);
    save();

    auto added = insert("added", 4);
    context->deleteObject(removed);
    renamed->setValue("new name", "name");

    EXPECT_TRUE(context->hasChanges());
    EXPECT_TRUE(added->isInserted());
    EXPECT_TRUE(removed->isDeleted());
    EXPECT_TRUE(renamed->isUpdated());
    // removed is gone and renamed shows its new name, although nothing is saved yet.
    EXPECT_THAT(names(fetch()), ElementsAre("added", "kept", "new name"));
    EXPECT_THAT(names(fetch(NSPredicate::predicateWithFormat("name = %@", {"old name"}))),
                ElementsAre());
    EXPECT_THAT(names(fetch(NSPredicate::predicateWithFormat("name = %@", {"new name"}))),
                ElementsAre("new name"));
    // Another context sees only what was saved.
    auto other = reopen();
    auto request = NSFetchRequest::fetchRequestWithEntityName("Item");
    request.sortDescriptors = {NSSortDescriptor::sortDescriptorWithKey("name", true)};
    EXPECT_THAT(names(fetch(request, other)), ElementsAre("kept", "old name", "removed"));

    save();
    EXPECT_FALSE(context->hasChanges());
    // After the save, the deleted object no longer has a context.
    EXPECT_FALSE(removed->managedObjectContext());
    EXPECT_THAT(names(fetch(request, reopen())), ElementsAre("added", "kept", "new name"));
}

TEST_F(ContextTest, OneObjectPerRowKeepsItsUnsavedValues) {
    insert("one", 1);
    save();

    Objects first = fetch();
    first[0]->setValue(5, "score");
    Objects second = fetch();

    ASSERT_EQ(second.size(), 1u);
    // Fetching the row again returns the same object already in memory, still carrying the unsaved
    // score of 5.
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[0]->valueForKey("score"), StoreValue(5.0));
}

TEST_F(ContextTest, SettingTheSameValueIsNoChange) {
    insert("one", 1);
    save();
    // Writing the name it already has does not mark the object as updated.
    fetch()[0]->setValue("one", "name");
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(ContextTest, DeletingAnUnsavedObjectLeavesNothingToSave) {
    auto item = insert("never stored", 1);
    context->deleteObject(item);
    // An insert undone by a delete before saving cancels out.
    EXPECT_FALSE(context->hasChanges());
    EXPECT_THAT(names(fetch()), ElementsAre());
    save();
    EXPECT_THAT(names(fetch(NSFetchRequest::fetchRequestWithEntityName("Item"), reopen())),
                ElementsAre());
}

TEST_F(ContextTest, AFailedSaveKeepsEveryChangeForALaterSave) {
    auto changed = insert("changed", 1);
    auto removed = insert("removed", 2);
    save();
    changed->setValue(10, "score");
    context->deleteObject(removed);
    insert("added", 3);
    // The file refuses new rows, as a full disk or another program's rules would.
    runSQL(file,
           "CREATE TRIGGER refuse BEFORE INSERT ON ZITEM BEGIN SELECT RAISE(ABORT, "
           "'refused'); END");

    NSError error;
    // The trigger aborts the insert of added, and the whole save fails.
    EXPECT_FALSE(context->save(&error));

    EXPECT_EQ(error.domain, StoreError::sqliteDomain);
    EXPECT_EQ(error.code, 19);  // SQLITE_CONSTRAINT
    EXPECT_THAT(error.localizedDescription(), testing::HasSubstr("refused"));
    // The pending changes stay in the context, and in-memory fetches still reflect them.
    EXPECT_TRUE(context->hasChanges());
    EXPECT_THAT(names(fetch()), ElementsAre("added", "changed"));
    auto request = NSFetchRequest::fetchRequestWithEntityName("Item");
    request.sortDescriptors = {NSSortDescriptor::sortDescriptorWithKey("name", true)};
    Objects onDisk = fetch(request, reopen());
    ASSERT_THAT(names(onDisk), ElementsAre("changed", "removed")) << "nothing was written";
    EXPECT_EQ(onDisk[0]->valueForKey("score"), StoreValue(1.0));

    runSQL(file, "DROP TRIGGER refuse");
    // With the trigger dropped, the same pending changes save: removed is gone and changed holds
    // the score 10.
    save();

    onDisk = fetch(request, reopen());
    ASSERT_THAT(names(onDisk), ElementsAre("added", "changed"));
    EXPECT_EQ(onDisk[1]->valueForKey("score"), StoreValue(10.0));
}

struct BadRequestCase {
    const char* entity;
    std::optional<NSPredicate> predicate;
    // A null sortKey means no sort descriptor.
    const char* sortKey;
};

// The first comparison's key stands for the predicate in test output.
void PrintTo(const BadRequestCase& testCase, std::ostream* out) {
    *out << testCase.entity;
    if (testCase.predicate) {
        *out << " where " << testCase.predicate->comparisons()[0].key;
    }
    if (testCase.sortKey != nullptr) {
        *out << " by " << testCase.sortKey;
    }
}

class ContextBadRequest : public ContextTest, public testing::WithParamInterface<BadRequestCase> {};

TEST_P(ContextBadRequest, AnswersAnErrorAndNoObjects) {
    auto request = NSFetchRequest::fetchRequestWithEntityName(GetParam().entity);
    request.predicate = GetParam().predicate;
    if (GetParam().sortKey != nullptr) {
        request.sortDescriptors = {
            NSSortDescriptor::sortDescriptorWithKey(GetParam().sortKey, true)};
    }
    NSError error;
    EXPECT_FALSE(context->executeFetchRequest(request, &error));
    EXPECT_EQ(error.domain, StoreError::cocoaDomain);
    EXPECT_EQ(error.code, StoreError::invalidRequest);
}

// The cases are an unknown entity, an unknown key, text compared with an integer, a date compared
// with a double, and an unknown sort key. Each must answer invalidRequest in cocoaDomain.
INSTANTIATE_TEST_SUITE_P(
    Requests, ContextBadRequest,
    testing::Values(
        BadRequestCase{"Missing", std::nullopt, nullptr},
        BadRequestCase{"Item", NSPredicate::predicateWithFormat("nope = %@", {"x"}), nullptr},
        BadRequestCase{"Item", NSPredicate::predicateWithFormat("name = %@", {1}), nullptr},
        BadRequestCase{"Item", NSPredicate::predicateWithFormat("when < %@", {5.0}), nullptr},
        BadRequestCase{"Item", std::nullopt, "nope"}));

TEST(ContextWithoutStore, FetchesAndSavesNothing) {
    // With no store, fetches fail with invalidRequest, save succeeds with nothing to write, and
    // insert throws logic_error.
    auto context = NSManagedObjectContext::make(NSMainQueueConcurrencyType);
    NSError error;
    EXPECT_FALSE(
        context->executeFetchRequest(NSFetchRequest::fetchRequestWithEntityName("Item"), &error));
    EXPECT_EQ(error.code, StoreError::invalidRequest);
    EXPECT_TRUE(context->save());
    EXPECT_THROW(context->insertNewObjectForEntityForName("Item"), std::logic_error);
}

}  // namespace
