/*
 * Tests the search screen against the devserver catalogue. Each test starts its own server, opens
 * the screen on a stack, and waits until the catalogue has loaded. It then types into the field,
 * taps rows and checks the data source's results and sections and the stored search history.
 * `remember` seeds history one second apart, so stored order is known, and `recentIds` reads it
 * back in stored order. A parameterised suite places the screen inside a container at a given
 * frame on a given device and checks that the table's bottom inset equals the part the keyboard
 * covers.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Search/QVSearchViewController.h"
#include "app/Controllers/Show/QVShowViewController.h"
#include "app/DataManagers/QVSearchHistoryDataManager.h"
#include "app/Views/QVSeachNoResultsTableViewCell.h"
#include "app/Views/QVSearchGenreShowTableViewCell.h"
#include "platform/ui/NSValue.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/testing/ViewFinder.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

namespace {

using namespace lumora::test;
using testing::ElementsAre;

// The value handed to updateSearchHistoryForShow to record a show in the history.
struct Recent {
    std::optional<std::string> showId;
    std::optional<std::string> name;
};

class QVSearchViewControllerTest : public ScreenTest {
  protected:
    using ScreenTest::ScreenTest;

    void SetUp() override { startServer(); }
    // The shared keyboard would otherwise carry a first responder's keyboard into the next test.
    ~QVSearchViewControllerTest() override { UIKeyboard::shared().reset(); }

    // The screen on a stack in a window, its catalogue loaded.
    void open(std::optional<std::string> slug = std::nullopt) {
        screen = std::make_shared<QVSearchViewController>(std::move(slug));
        showInWindow(screen);
        // allShows is set once the catalogue arrives. The queued work is then drained and the
        // table laid out, so row counts are current.
        ASSERT_TRUE(runUntil([&] { return screen->allShows() != nullptr; }));
        RunLoop::main().drain();
        table().layoutIfNeeded();
    }

    UITextField& field() { return *screen->searchTextField.lock(); }
    UITableView& table() { return *screen->tableView.lock(); }
    bool clearShown() { return !screen->clearButton.lock()->isHidden(); }

    // Inserts one character at a time, then lays the table out, so row counts reflect the text
    // after the last character.
    void type(const std::string& text) {
        for (const char c : text) {
            field().insertText(std::string(1, c));
        }
        table().layoutIfNeeded();
    }

    // Empty while there is no search at all, since searchResults() is then absent.
    std::vector<std::string> resultIds() {
        std::vector<std::string> ids;
        for (const auto& show :
             screen->dataSource()->searchResults().value_or(QVSearchDataSource::Shows{})) {
            ids.push_back(*show->showId);
        }
        return ids;
    }

    static std::vector<std::string> recentIds() {
        std::vector<std::string> ids;
        for (const auto& row : QVSearchHistoryDataManager::allSearchHistory().value_or(
                 QVSearchHistoryDataManager::Items{})) {
            // A stored row without a string show id reads as "?".
            ids.push_back(row->valueForKey(QVSearchHistory::showIdKey).string().value_or("?"));
        }
        return ids;
    }

    // Each a second after the last, so the list's order is certain.
    void remember(const std::string& showId, const std::string& name) {
        ASSERT_TRUE(QVSearchHistoryDataManager::updateSearchHistoryForShow(Recent{showId, name}));
        // One second between entries gives each its own time, making newest-first order certain.
        advance(1);
    }

    std::shared_ptr<QVSearchViewController> screen;
};

TEST_F(QVSearchViewControllerTest, LoadsTheCatalogueAndBrowsesChannelsAndGenres) {
    open();
    EXPECT_TRUE(field().isEnabled());
    EXPECT_FALSE(clearShown());
    EXPECT_EQ(field().attributedPlaceholder()->string(), "Search shows");
    // Browsing shows two sections; the row counts follow the devserver's catalogue.
    ASSERT_EQ(table().numberOfSections(), 2);
    EXPECT_EQ(table().numberOfRowsInSection(0), 4);
    EXPECT_EQ(table().numberOfRowsInSection(1), 8);
}

TEST_F(QVSearchViewControllerTest, TypingFindsShowsAndClearGoesBackToBrowsing) {
    open();
    ASSERT_TRUE(field().becomeFirstResponder());
    EXPECT_FALSE(field().attributedPlaceholder().has_value());
    // "k" alone matches no show, so the single row is the no-results cell; "kit" then finds only
    // kitchen-duel.
    type("k");
    EXPECT_TRUE(clearShown());
    ASSERT_EQ(table().numberOfRowsInSection(0), 1);
    EXPECT_NE(std::dynamic_pointer_cast<QVSeachNoResultsTableViewCell>(
                  table().cellForRowAtIndexPath({0, 0})),
              nullptr);
    type("it");
    EXPECT_THAT(resultIds(), ElementsAre("kitchen-duel"));

    // Clear empties and unfocuses the field, hides the clear button, drops the results and returns
    // to the two browse sections.
    screen->clear();
    EXPECT_EQ(field().text(), "");
    EXPECT_FALSE(clearShown());
    EXPECT_FALSE(field().isFirstResponder());
    EXPECT_FALSE(screen->dataSource()->searchResults().has_value());
    EXPECT_EQ(table().numberOfSections(), 2);
}

TEST_F(QVSearchViewControllerTest, AShowFromTypedTextIsRememberedAndListedFirstOnReturn) {
    remember("night-ward", "Night Ward");
    open();
    ASSERT_TRUE(field().becomeFirstResponder());
    // Focusing the field puts the recent searches first.
    EXPECT_EQ(screen->dataSource()->sectionList().indexOf(QVSearchDataSource::Role::RecentSearches),
              0);
    type("harb");
    table().simulateTapOnRowAtIndexPath({0, 0});
    advance(0.3);
    const auto page =
        std::dynamic_pointer_cast<QVShowViewController>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->showId(), "harbour-lights");
    EXPECT_EQ(page->showTitle(), "Harbour Lights");
    // The tapped show was recorded from typed text, and it lists before the older entry.
    EXPECT_THAT(recentIds(), ElementsAre("harbour-lights", "night-ward"));

    navigation->popViewControllerAnimated(false);
    RunLoop::main().drain();
    screen->clear();
    ASSERT_TRUE(field().becomeFirstResponder());
    EXPECT_THAT(screen->dataSource()->searchHistory(), testing::SizeIs(2));
    EXPECT_EQ(screen->dataSource()->searchHistory().front()->showId, "harbour-lights");

    // Return hides the recent searches; editing again shows them.
    EXPECT_TRUE(screen->textFieldShouldReturn(field()));
    EXPECT_EQ(screen->dataSource()->sectionList().indexOf(QVSearchDataSource::Role::RecentSearches),
              std::nullopt);
}

TEST_F(QVSearchViewControllerTest, OpeningWithAGenreSlugBrowsesItWithTheFieldDisabled) {
    // A genre slug fills the field with the genre's name, disables the field, and lists that
    // genre's shows.
    open("reality");
    EXPECT_EQ(field().text(), "Reality");
    EXPECT_FALSE(field().isEnabled());
    EXPECT_TRUE(clearShown());
    EXPECT_THAT(resultIds(), ElementsAre("kitchen-duel", "island-escape", "backyard-rescue"));

    // A show reached by browsing is not a recent search.
    table().simulateTapOnRowAtIndexPath({0, 1});
    advance(0.3);
    EXPECT_NE(std::dynamic_pointer_cast<QVShowViewController>(navigation->topViewController()),
              nullptr);
    EXPECT_TRUE(recentIds().empty());

    // Coming back loads again, and the field stays disabled while the genre is chosen.
    navigation->popViewControllerAnimated(false);
    RunLoop::main().drain();
    // Returning starts another load, so the test waits for every request to end before checking
    // that the field is still disabled.
    ASSERT_TRUE(runUntil([&] { return HTTPClient::shared().activeTaskCount() == 0; }));
    RunLoop::main().drain();
    EXPECT_FALSE(field().isEnabled());
    EXPECT_EQ(field().text(), "Reality");

    screen->clear();
    // Clearing ends the genre and re-enables typing.
    EXPECT_TRUE(field().isEnabled());
}

TEST_F(QVSearchViewControllerTest, AChannelSlugSelectsTheChannelAndAnUnknownSlugNothing) {
    open("vela-kids");
    EXPECT_EQ(field().text(), "Vela Kids");
    EXPECT_THAT(resultIds(), ElementsAre("pip-and-the-robots", "starlight-academy"));
    EXPECT_GT(screen->dataSource()->heightForHeaderInSection(table(), 0), 0);

    // Hidden before the second open; showAsRoot makes the window key and visible again.
    window->setHidden(true);
    // An unknown slug leaves the field enabled and starts no search.
    open("no-such-slug");
    EXPECT_TRUE(field().isEnabled());
    EXPECT_FALSE(screen->dataSource()->searchResults().has_value());
}

TEST_F(QVSearchViewControllerTest, RecentSearchesSurviveAFailedOrEmptyCatalogue) {
    remember("gone-show", "Gone Show");
    remember("flatmates", "Flatmates");
    // A failed catalogue leaves the field disabled and the loading view shown. The stored history
    // is untouched, listed newest first.
    server->overrideResponse("shows", {.status = 500, .body = "{}"});
    screen = std::make_shared<QVSearchViewController>();
    showInWindow(screen);
    ASSERT_TRUE(runUntil([&] { return HTTPClient::shared().activeTaskCount() == 0; }));
    RunLoop::main().drain();
    EXPECT_FALSE(field().isEnabled());
    EXPECT_FALSE(screen->loadingView()->isHidden());
    EXPECT_THAT(recentIds(), ElementsAre("flatmates", "gone-show"));

    // Appearing again loads under a new overlay that replaces the failed one.
    screen->viewDidAppear(false);
    ASSERT_TRUE(runUntil([] { return HTTPClient::shared().activeTaskCount() == 0; }));
    RunLoop::main().drain();
    EXPECT_THAT(ViewFinder(screen->view()).viewsOfClass<QVLoadingView>(),
                ElementsAre(screen->loadingView()));

    // An empty catalogue gives no sections but removes no history entry.
    server->overrideResponse("shows", {.body = R"({"shows": [], "genres": [], "channels": []})"});
    screen->dataPromise();
    ASSERT_TRUE(runUntil([&] { return screen->allShows() != nullptr; }));
    RunLoop::main().drain();
    EXPECT_THAT(recentIds(), ElementsAre("flatmates", "gone-show"));
    EXPECT_EQ(table().numberOfSections(), 0);

    // A full catalogue without the show removes it.
    server->clearOverrides();
    // allShows is already set by the empty catalogue, so this wait instead needs a non-empty show
    // list. Only gone-show, missing from the full catalogue, is then dropped.
    QVContentDataManager::resetSharedInstance();
    screen->dataPromise();
    ASSERT_TRUE(runUntil([&] { return !screen->allShows()->shows.empty(); }));
    RunLoop::main().drain();
    EXPECT_THAT(recentIds(), ElementsAre("flatmates"));
    EXPECT_THAT(screen->dataSource()->searchHistory(), testing::SizeIs(1));
}

TEST_F(QVSearchViewControllerTest, ClearingATableWithoutSectionsScrollsNothing) {
    // An empty catalogue yields a table with no sections; clearing must then leave the offset at
    // zero.
    server->overrideResponse("shows", {.body = R"({"shows": [], "genres": [], "channels": []})"});
    open();
    ASSERT_EQ(table().numberOfSections(), 0);
    screen->clear();
    RunLoop::main().drain();
    EXPECT_EQ(table().contentOffset(), CGPointZero);
}

TEST_F(QVSearchViewControllerTest, ClearShowsTheBrowseListFromItsTopWhileTheRecentsAreHidden) {
    remember("night-ward", "Night Ward");
    open();
    // The recent searches are kept but hidden: the first section has no row.
    ASSERT_EQ(table().numberOfRowsInSection(0), 0);
    // Every show, scrolled to the foot of the list.
    const auto genres =
        *screen->dataSource()->sectionList().indexOf(QVSearchDataSource::Role::Genres);
    // Row 0 of the genres section browses every show and puts "All" in the field.
    table().simulateTapOnRowAtIndexPath({genres, 0});
    RunLoop::main().drain();
    ASSERT_EQ(field().text(), "All");
    table().layoutIfNeeded();
    table().setContentOffset(table().maximumContentOffset());
    // The offset must really move off the top, or the zero check after clearing would prove
    // nothing.
    ASSERT_GT(table().contentOffset().y, 200);

    screen->clear();
    RunLoop::main().drain();
    table().layoutIfNeeded();
    EXPECT_EQ(table().contentOffset(), CGPointZero);
}

TEST_F(QVSearchViewControllerTest, RemovingARecentSearchDeletesItAndRelists) {
    remember("flatmates", "Flatmates");
    remember("deep-time", "Deep Time");
    open();
    // The front of the history is the newest, deep-time, so only flatmates stays.
    screen->deleteSearchHistoryForShow(screen->dataSource()->searchHistory().front());
    EXPECT_THAT(recentIds(), ElementsAre("flatmates"));
    EXPECT_THAT(screen->dataSource()->searchHistory(), testing::SizeIs(1));
}

// One device and one frame for the screen's view per run of the keyboard suite.
struct InsetCase {
    DeviceProfile device;
    // Where the screen's view sits in its window, as inside a sheet.
    CGRect frame;
};

class QVSearchKeyboardTest : public QVSearchViewControllerTest,
                             public testing::WithParamInterface<InsetCase> {
  protected:
    // The device reaches the base constructor, so the window is made with that device's screen
    // size.
    QVSearchKeyboardTest() : QVSearchViewControllerTest(GetParam().device) {}
};

TEST_P(QVSearchKeyboardTest, TheKeyboardInsetsTheTableByWhatItCovers) {
    screen = std::make_shared<QVSearchViewController>();
    // The screen is a child of a plain container at the case's frame, so its table need not start
    // at the window's origin.
    auto container = std::make_shared<UIViewController>();
    showAsRoot(container);
    container->addChildViewController(screen);
    screen->view()->setFrame(GetParam().frame);
    container->view()->addSubview(screen->view());
    screen->didMoveToParentViewController(container.get());
    window->layoutIfNeeded();
    ASSERT_TRUE(runUntil([&] { return screen->allShows() != nullptr; }));

    ASSERT_TRUE(field().becomeFirstResponder());
    const CGRect keyboard = UIKeyboard::shared().frame();
    const CGRect tableOnScreen = table().convertRectToView(table().bounds(), nullptr);
    // Overlap is the table's bottom on screen minus the keyboard's top. For example, a table
    // ending at 667 under a keyboard whose top is at 451 is covered by 216.
    const CGFloat covered = CGRectGetMaxY(tableOnScreen) - keyboard.origin.y;
    ASSERT_GT(covered, 0);
    EXPECT_DOUBLE_EQ(table().contentInset.bottom, covered);
    EXPECT_DOUBLE_EQ(table().scrollIndicatorInsets.bottom, covered);
    // Only the bottom inset moves; the top stays zero.
    EXPECT_EQ(table().contentInset.top, 0);

    field().resignFirstResponder();
    // Advancing by the keyboard's animation lets the hide finish before the inset is checked.
    advance(UIKeyboard::animationDuration);
    EXPECT_EQ(table().contentInset.bottom, 0);

    // A keyboard below the table changes nothing.
    NSNotificationCenter::defaultCenter().postNotificationName(
        UIKeyboardWillShowNotification, nullptr,
        {{UIKeyboardFrameEndUserInfoKey,
          NSValueWithCGRect(CGRectMake(0, CGRectGetMaxY(tableOnScreen) + 10, 320, 200))}});
    EXPECT_EQ(table().contentInset.bottom, 0);
}

// The phone case fills its window at the origin. The tablet case offsets the view by 134 and 300,
// so the overlap must be measured in window coordinates.
INSTANTIATE_TEST_SUITE_P(Devices, QVSearchKeyboardTest,
                         testing::Values(InsetCase{regularPhone(), CGRectMake(0, 0, 375, 667)},
                                         InsetCase{tablet(), CGRectMake(134, 300, 500, 600)}));

}  // namespace
