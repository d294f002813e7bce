/*
 * Table tests for UIListUpdate::resolve. It takes batched inserts, deletes, reloads and moves
 * along with the per-section item counts before and after, and maps each surviving old item to its
 * new place. It also lists the new places that appear, and gives each old section its new index,
 * or nullopt if deleted. Bad updates must throw a logic_error and log a message containing the
 * same text.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/ui/UIListUpdate.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/ui/ListTesting.h"

namespace {

using namespace lumora::test;

using Path = NSIndexPath;

struct UpdateCase {
    const char* name;
    std::vector<long> oldCounts;
    std::vector<long> newCounts;
    std::function<void(UIListUpdate&)> change;
    // Old path to new path, for items that survive with their view.
    std::map<Path, Path> items;
    // New paths with no old item behind them: inserts, items of inserted sections, and reloaded
    // rows.
    std::set<Path> appearing;
    // Indexed by old section: its new index, or nullopt if it was deleted.
    std::vector<std::optional<long>> sections;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const UpdateCase& update, std::ostream* out) {
    *out << update.name;
}

const UpdateCase kUpdates[] = {
    {"DeleteShiftsTheItemsAfter",
     {3},
     {2},
     [](UIListUpdate& u) {
         u.deleteItems({{0, 1}});
     },
     {{{0, 0}, {0, 0}}, {{0, 2}, {0, 1}}},
     {},
     {0}},
    {"InsertShiftsAndAppears",
     {2},
     {3},
     [](UIListUpdate& u) {
         u.insertItems({{0, 0}});
     },
     {{{0, 0}, {0, 1}}, {{0, 1}, {0, 2}}},
     {{0, 0}},
     {0}},
    // The show page's paging: the last two rows reloaded (old places) and rows inserted (new
    // places) before the last, which ends after them.
    {"ReloadWithInsertsKeepsReloadedInOrder",
     {5},
     {7},
     [](UIListUpdate& u) {
         // Reloads name old places and inserts name new places. A reload counts as a delete and an
         // insert: old row 3 lands at new 3, and old row 4 lands after the two inserts at new 6.
         // Both therefore appear alongside the inserted 4 and 5, and only rows 0 to 2 are mapped.
         u.reloadItems({{0, 3}, {0, 4}});
         u.insertItems({{0, 4}, {0, 5}});
     },
     {{{0, 0}, {0, 0}}, {{0, 1}, {0, 1}}, {{0, 2}, {0, 2}}},
     {{0, 3}, {0, 4}, {0, 5}, {0, 6}},
     {0}},
    {"DeletedSectionTakesItsItems",
     {2, 3, 1},
     {2, 1},
     [](UIListUpdate& u) { u.deleteSections({1}); },
     {{{0, 0}, {0, 0}}, {{0, 1}, {0, 1}}, {{2, 0}, {1, 0}}},
     {},
     {0, std::nullopt, 1}},
    {"InsertedSectionAppearsWhole",
     {1},
     {2, 1},
     [](UIListUpdate& u) { u.insertSections({0}); },
     {{{0, 0}, {1, 0}}},
     {{0, 0}, {0, 1}},
     {1}},
    {"MoveKeepsItsView",
     {3},
     {3},
     [](UIListUpdate& u) {
         // Moving row 0 to 2 shifts rows 1 and 2 up by one; the moved row is mapped, not
         // appearing.
         u.moveItem({0, 0}, {0, 2});
     },
     {{{0, 0}, {0, 2}}, {{0, 1}, {0, 0}}, {{0, 2}, {0, 1}}},
     {},
     {0}},
    {"DeletesInADeletedSectionCountWithIt",
     {2, 2},
     {2},
     [](UIListUpdate& u) {
         u.deleteSections({0});
         // Item deletes use old paths, so (0, 1) lies in the deleted section 0 and counts with it;
         // old section 1 becomes section 0 with both items.
         u.deleteItems({{0, 1}});
     },
     {{{1, 0}, {0, 0}}, {{1, 1}, {0, 1}}},
     {},
     {std::nullopt, 0}},
};

class ListUpdateCases : public testing::TestWithParam<UpdateCase> {};

TEST_P(ListUpdateCases, MapsOldPlacesToNew) {
    const UpdateCase& update = GetParam();
    UIListUpdate changes;
    update.change(changes);
    // resolve throws for an inconsistent update, so the good cases also check that the counts
    // agree with the changes.
    const auto mapping = changes.resolve(update.oldCounts, update.newCounts, "list", "item");
    EXPECT_EQ(mapping.items, update.items);
    EXPECT_EQ(mapping.appearing, update.appearing);
    EXPECT_EQ(mapping.sections, update.sections);
}

INSTANTIATE_TEST_SUITE_P(Updates, ListUpdateCases, testing::ValuesIn(kUpdates),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadUpdate {
    const char* name;
    std::vector<long> oldCounts;
    std::vector<long> newCounts;
    std::function<void(UIListUpdate&)> change;
    const char* message;
};

void PrintTo(const BadUpdate& update, std::ostream* out) {
    *out << update.name;
}

const BadUpdate kBadUpdates[] = {
    {"DeleteWithoutChangingTheData",
     {3},
     {3},
     [](UIListUpdate& u) {
         // The data still has 3 items, but 3 less 1 deleted is 2, so the count check fails.
         u.deleteItems({{0, 1}});
     },
     "invalid number of items in section 0"},
    {"InsertOfTwoWhereOneCame",
     {3},
     {4},
     [](UIListUpdate& u) {
         // 3 items plus 2 inserts make 5, not the 4 the data has.
         u.insertItems({{0, 0}, {0, 1}});
     },
     "after the update (4) must be equal to the number of items contained in that section "
     "before the update (3)"},
    {"SectionCountOff",
     {1},
     {1},
     [](UIListUpdate& u) { u.insertSections({0}); },
     "invalid number of sections"},
    {"DeleteBeyondTheEnd",
     {2},
     {1},
     [](UIListUpdate& u) {
         u.deleteItems({{0, 5}});
     },
     "attempt to delete item 5 in section 0, which only contains 2 items before the update"},
    {"InsertIntoAMissingSection",
     {2},
     {3},
     [](UIListUpdate& u) {
         u.insertItems({{1, 0}});
     },
     "attempt to insert item 0 in section 1"},
    {"ReloadOfAMissingSection",
     {2},
     {2},
     [](UIListUpdate& u) { u.reloadSections({3}); },
     "attempt to reload section 3"},
};

class BadListUpdates : public testing::TestWithParam<BadUpdate> {};

TEST_P(BadListUpdates, AreProgrammingErrorsReportedLoudly) {
    const BadUpdate& update = GetParam();
    UIListUpdate changes;
    update.change(changes);
    // Capture starts after the changes are recorded, so it holds only what resolve writes.
    LogCapture log;
    try {
        changes.resolve(update.oldCounts, update.newCounts, "list", "item");
        // Reached only if resolve returns normally.
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(update.message));
    }
    EXPECT_THAT(log.text(), testing::HasSubstr(update.message));
}

INSTANTIATE_TEST_SUITE_P(Updates, BadListUpdates, testing::ValuesIn(kBadUpdates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
