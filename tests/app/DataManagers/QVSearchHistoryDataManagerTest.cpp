/*
 * Checks the search history store against a fresh on-disk store that relaunch() reopens. Opening a
 * show from search inserts or refreshes one row keyed by show id. The list comes back newest first
 * and keeps ten rows. SQL triggers added through runSQL make inserts or deletes fail, so the tests
 * can show what each operation answers and what reaches disk.
 */
#include "app/DataManagers/QVSearchHistoryDataManager.h"
#include "tests/app/SupportingFiles/FreshLaunchTest.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;

// Anything with a show id and a name can be recorded.
struct Show {
    // Both fields are optional so a show without an id can be tried.
    std::optional<std::string> showId;
    std::optional<std::string> name;
};

class QVSearchHistoryDataManagerTest : public FreshLaunchTest {
  protected:
    // Opens a show from search, a second after the previous one.
    void open(const std::optional<std::string>& showId, const std::string& name) {
        // Moving the clock a second per open gives every row its own time, so the newest-first
        // order is fixed.
        clock.advance(1);
        // On failure the message names the id, or "<nil>" when there is none.
        EXPECT_TRUE(QVSearchHistoryDataManager::updateSearchHistoryForShow(Show{showId, name}))
            << showId.value_or("<nil>");
    }

    // A failed fetch fails the test and gives an empty list; a missing id or title reads as an
    // empty string.
    static std::vector<std::pair<std::string, std::string>> listed() {
        auto rows = QVSearchHistoryDataManager::allSearchHistory();
        EXPECT_TRUE(rows);
        std::vector<std::pair<std::string, std::string>> shows;
        for (const auto& row : rows.value_or(QVSearchHistoryDataManager::Items{})) {
            shows.emplace_back(
                row->valueForKey(QVSearchHistory::showIdKey).string().value_or(""),
                row->valueForKey(QVSearchHistory::showTitleKey).string().value_or(""));
        }
        return shows;
    }

    static std::vector<std::string> listedIds() {
        std::vector<std::string> ids;
        for (const auto& [showId, title] : listed()) {
            ids.push_back(showId);
        }
        return ids;
    }
};

// Ids are put at the front as they are opened, which gives newest first (show-11 down to show-1);
// pop_back drops show-1, the oldest, leaving ten.
TEST_F(QVSearchHistoryDataManagerTest, AnEleventhShowRemovesTheOneOpenedLongestAgo) {
    std::vector<std::string> expected;
    for (int i = 1; i <= 11; ++i) {
        open("show-" + std::to_string(i), "Show " + std::to_string(i));
        expected.insert(expected.begin(), "show-" + std::to_string(i));
    }
    expected.pop_back();

    EXPECT_THAT(listedIds(), ElementsAreArray(expected));
    relaunch();
    EXPECT_THAT(listedIds(), ElementsAreArray(expected));
}

// Reopening "a" leaves one row for it, with the new title and the current clock time, and the row
// carries no user id.
TEST_F(QVSearchHistoryDataManagerTest, OpeningAListedShowMovesItToTheTopWithItsCurrentTitle) {
    open("a", "A");
    open("b", "B");
    open("c", "C");

    open("a", "A, renamed");

    EXPECT_THAT(listed(), ElementsAre(Pair("a", "A, renamed"), Pair("c", "C"), Pair("b", "B")));
    auto newest = QVSearchHistoryDataManager::findEntityByPrimaryKey("a");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->valueForKey(QVSearchHistory::lastUpdatedKey),
              StoreValue(NSDate(clock.clock().now())));
    EXPECT_TRUE(newest->valueForKey(QVSearchHistory::userIdKey).isNull());
}

// The title is passed as a %@ argument to the predicate; no predicate returns every row; the
// matches are ordered newest first.
TEST_F(QVSearchHistoryDataManagerTest, LooksUpRowsByAnyConditionNewestFirst) {
    open("a", "Same title");
    open("b", "Other title");
    open("c", "Same title");

    auto matching = QVSearchHistoryDataManager::lookupItemsWithPredicate(
        NSPredicate::predicateWithFormat("showTitle = %@", {"Same title"}));
    auto all = QVSearchHistoryDataManager::lookupItemsWithPredicate(std::nullopt);

    ASSERT_TRUE(matching);
    ASSERT_EQ(matching->size(), 2u);
    EXPECT_EQ((*matching)[0]->valueForKey(QVSearchHistory::showIdKey), StoreValue("c"));
    EXPECT_EQ((*matching)[1]->valueForKey(QVSearchHistory::showIdKey), StoreValue("a"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 3u);
}

TEST_F(QVSearchHistoryDataManagerTest, TheListSurvivesARelaunch) {
    open("a", "A");
    open("b", "B");
    relaunch();
    EXPECT_THAT(listed(), ElementsAre(Pair("b", "B"), Pair("a", "A")));
}

TEST_F(QVSearchHistoryDataManagerTest, DeletingAShowThatIsNotListedAnswersNoAndChangesNothing) {
    open("a", "A");
    open("b", "B");

    EXPECT_FALSE(QVSearchHistoryDataManager::deleteSearchHistoryForShowWithId("missing"));
    EXPECT_THAT(listedIds(), ElementsAre("b", "a"));

    EXPECT_TRUE(QVSearchHistoryDataManager::deleteSearchHistoryForShowWithId("b"));
    relaunch();
    EXPECT_THAT(listedIds(), ElementsAre("a"));
}

// Clearing an empty list succeeds.
TEST_F(QVSearchHistoryDataManagerTest, ClearingEmptiesTheListAndAnEmptyListClearsAtOnce) {
    EXPECT_TRUE(QVSearchHistoryDataManager::clearSearchHistory());

    open("a", "A");
    open("b", "B");
    EXPECT_TRUE(QVSearchHistoryDataManager::clearSearchHistory());

    EXPECT_THAT(listedIds(), ElementsAre());
    relaunch();
    EXPECT_THAT(listedIds(), ElementsAre());
}

TEST_F(QVSearchHistoryDataManagerTest, ClearingStopsAtTheFirstFailedDeletionAndAnswersNo) {
    open("a", "A");
    open("b", "B");
    open("c", "C");
    // The trigger refuses only the deletion of "b".
    runSQL(
        "CREATE TRIGGER refuse BEFORE DELETE ON ZQVSEARCHHISTORY WHEN OLD.ZSHOWID = 'b' BEGIN "
        "SELECT RAISE(ABORT, 'disk says no'); END");

    EXPECT_FALSE(QVSearchHistoryDataManager::clearSearchHistory());

    // Newest first: "c" went, "b" failed, and "a" was never tried.
    EXPECT_THAT(listedIds(), testing::Contains("a"));
    // After the relaunch, the store still lacks "c", so the deletion before the failure was saved.
    relaunch();
    EXPECT_THAT(listedIds(), ElementsAre("b", "a"));
}

// Each id is stored and matched as plain text. Reopening hostile[0] updates its own row instead of
// adding one, and deleting hostile[3] removes only that row.
TEST_F(QVSearchHistoryDataManagerTest, ShowIdsThatLookLikeSQLAreOnlyText) {
    const std::vector<std::string> hostile{"x'); DROP TABLE ZQVSEARCHHISTORY; --", "\" OR 1=1 --",
                                           "%@", "a' OR showId != '"};
    for (const auto& showId : hostile) {
        open(showId, "title of " + showId);
    }
    open(hostile[0], "again");  // found by its id, so not listed twice

    EXPECT_THAT(listedIds(), ElementsAre(hostile[0], hostile[3], hostile[2], hostile[1]));
    EXPECT_TRUE(QVSearchHistoryDataManager::deleteSearchHistoryForShowWithId(hostile[3]));
    relaunch();
    EXPECT_THAT(listed(), ElementsAre(Pair(hostile[0], "again"), Pair(hostile[2], "title of %@"),
                                      Pair(hostile[1], "title of \" OR 1=1 --")));
}

TEST_F(QVSearchHistoryDataManagerTest, AShowWithoutAnIdIsNotRecorded) {
    EXPECT_FALSE(QVSearchHistoryDataManager::updateSearchHistoryForShow(Show{std::nullopt, "A"}));
    EXPECT_THAT(listedIds(), ElementsAre());
}

// The insert trigger makes the save fail while the new object stays in the context. Once the
// trigger is dropped, a plain saveContext writes it, and the relaunch proves it reached disk.
TEST_F(QVSearchHistoryDataManagerTest, AFailedSaveAnswersNoAndALaterSaveWritesTheShow) {
    open("a", "A");
    runSQL(
        "CREATE TRIGGER refuse BEFORE INSERT ON ZQVSEARCHHISTORY BEGIN "
        "SELECT RAISE(ABORT, 'disk says no'); END");
    clock.advance(1);

    EXPECT_FALSE(QVSearchHistoryDataManager::updateSearchHistoryForShow(Show{"b", "B"}));

    // Still in the context, so the screen lists it already.
    EXPECT_THAT(listedIds(), ElementsAre("b", "a"));
    runSQL("DROP TRIGGER refuse");
    EXPECT_TRUE(QVCoreDataStack::shared()->saveContext());
    relaunch();
    EXPECT_THAT(listedIds(), ElementsAre("b", "a"));
}

TEST_F(QVSearchHistoryDataManagerTest, WithoutAStoreEveryOperationAnswersNo) {
    // A file sits where the Documents folder should be, so the store cannot open.
    writeText(folder / "Documents", "a file where the folder should be");

    EXPECT_FALSE(QVSearchHistoryDataManager::updateSearchHistoryForShow(Show{"a", "A"}));
    EXPECT_FALSE(QVSearchHistoryDataManager::allSearchHistory());
    EXPECT_FALSE(QVSearchHistoryDataManager::deleteSearchHistoryForShowWithId("a"));
    EXPECT_FALSE(QVSearchHistoryDataManager::clearSearchHistory());
}

}  // namespace
