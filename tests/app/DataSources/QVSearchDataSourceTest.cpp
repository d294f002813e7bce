/*
 * Tests QVSearchDataSource through a real UITableView that uses it as both data source and
 * delegate. The catalogue is a small fixed one of four shows, two channels and three genres. Each
 * test loads the catalogue and the recent searches with setupWithAllShows. It then changes mode
 * through setDisplaySearchHistory, setSearchString, setSelectedGenre or setSelectedChannel.
 * Afterwards it reads back section roles, search results, header and row heights, the cells the
 * table builds, and the calls made on a SelectionSpy set as selection delegate. A parameterised
 * suite repeats one search under several device profiles to check tile and header sizes.
 */
#include <gmock/gmock.h>

#include "app/DataSources/QVSearchDataSource.h"
#include "app/Views/QVSeachNoResultsTableViewCell.h"
#include "app/Views/QVSearchChannelTableViewCell.h"
#include "app/Views/QVSearchGenreShowTableViewCell.h"
#include "app/Views/QVSearchGenreTableViewCell.h"
#include "app/Views/QVSearchGenresHeaderView.h"
#include "app/Views/QVSearchRecentShowsTableViewCell.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

namespace {

using Role = QVSearchDataSource::Role;
using testing::ElementsAre;

std::shared_ptr<QVShow> makeShow(const std::string& id, std::optional<std::string> name,
                                 std::vector<std::string> genres = {},
                                 std::optional<std::string> channel = std::nullopt) {
    auto show = std::make_shared<QVShow>();
    show->showId = id;
    show->name = std::move(name);
    show->genres = std::move(genres);
    show->channel = std::move(channel);
    show->images = std::make_shared<QVImageSet>();
    show->images->showTile = NSURL::URLWithString("https://127.0.0.1:1/shows/" + id +
                                                  "/tile.jpg?w=%5Bwidth%5D&h=%5Bheight%5D");
    return show;
}

// Builds a channel or genre from slug and display name; tests pass freshly built ones, so a
// selection is matched by these values, not by pointer.
template <typename Model>
std::shared_ptr<Model> named(const std::string& slug, const std::string& name) {
    auto model = std::make_shared<Model>();
    model->slug = slug;
    model->displayName = name;
    return model;
}

// s1 lists food twice, s3 has no name or channel, and news has no shows; these back the only-once,
// nameless-title and empty-genre checks. Either list can be left out to drop its section.
std::shared_ptr<QVAllShows> catalogue(bool withChannels = true, bool withGenres = true) {
    auto all = std::make_shared<QVAllShows>();
    all->shows = {
        makeShow("s1", "Kate's Kitchen", {"food", "food"}, "one"),
        makeShow("s2", "Rock & Roll Hour", {"music"}, "two"),
        makeShow("s3", std::nullopt, {"food"}),
        makeShow("s4", "Kitchen Duel", {"food", "drama"}, "one"),
    };
    if (withChannels) {
        all->channels = {named<QVChannel>("one", "Channel One"), named<QVChannel>("two", "Two")};
        all->channels[0]->logo =
            NSURL::URLWithString("https://127.0.0.1:1/logo.png?w=%5Bwidth%5D&h=%5Bheight%5D");
    }
    if (withGenres) {
        all->genres = {named<QVGenre>("food", "Food"), named<QVGenre>("music", "Music"),
                       named<QVGenre>("news", "News")};
    }
    return all;
}

// A nullopt result counts as no shows and a show without an id as "?", so nullopt compares equal
// to an empty list.
std::vector<std::string> ids(const std::optional<QVSearchDataSource::Shows>& shows) {
    std::vector<std::string> result;
    for (const auto& show : shows.value_or(QVSearchDataSource::Shows{})) {
        result.push_back(show->showId.value_or("?"));
    }
    return result;
}

// Records each delegate call as a short string so a test can compare the whole sequence at once.
class SelectionSpy : public QVSearchSelectionDelegate {
  public:
    void didSelectGenre(const std::shared_ptr<QVGenre>& genre) override {
        calls.push_back("genre " + genre->slug.value_or(""));
    }
    void didSelectChannel(const std::shared_ptr<QVChannel>& channel) override {
        calls.push_back("channel " + channel->slug.value_or(""));
    }
    void didSelectShow(const std::shared_ptr<QVShow>& show) override {
        calls.push_back("show " + show->showId.value_or(""));
    }
    void deleteSearchHistoryForShow(const std::shared_ptr<QVShow>& show) override {
        calls.push_back("delete " + show->showId.value_or(""));
    }
    std::vector<std::string> calls;
};

class QVSearchDataSourceTest : public lumora::test::ScreenTest {
  protected:
    // Acting as delegate too lets taps and heights reach the data source; cells are registered
    // here, before any test reloads.
    QVSearchDataSourceTest() {
        table->setDataSource(dataSource);
        table->setDelegate(dataSource);
        dataSource->registerWithTableView(*table);
        dataSource->selectionDelegate = spy;
    }

    // The role of each section the table has.
    std::vector<std::optional<Role>> roles() {
        // Reloads first so the section count reflects the latest setter calls; each section's role
        // comes from the data source's section list.
        table->reloadData();
        std::vector<std::optional<Role>> result;
        for (long section = 0; section < table->numberOfSections(); ++section) {
            result.push_back(dataSource->sectionList().kindAt(section));
        }
        return result;
    }

    // Reloads and lays out so the table has built the cell; the dynamic cast yields null when the
    // row holds another cell type.
    template <typename Cell>
    std::shared_ptr<Cell> cellAt(long section, long row) {
        table->reloadData();
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({section, row}));
    }

    // At 2000 points tall, the rows these tests ask for are on screen and have cells.
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 2000));
    std::shared_ptr<QVSearchDataSource> dataSource = std::make_shared<QVSearchDataSource>();
    std::shared_ptr<SelectionSpy> spy = std::make_shared<SelectionSpy>();
    // The one recent search, s2, which the catalogue also holds.
    QVSearchDataSource::Shows history = {makeShow("s2", "Rock & Roll Hour")};
};

TEST_F(QVSearchDataSourceTest, SectionRolesFollowTheHistoryTheCatalogueAndTheMode) {
    const std::optional<Role> empty = Role::Empty;
    struct Case {
        bool history, channels, genres, editing;
        std::optional<std::string> typed;
        std::vector<std::optional<Role>> expected;
    };
    // Fields are: recent searches present, channels, genres, history mode, typed text, expected
    // roles. A history outside history mode still takes a section, as Empty, and text of only
    // spaces counts as none. Real text puts Results first and keeps every other section as Empty:
    // the eighth case gives Results plus three Empty sections.
    const Case cases[] = {
        {true, true, true, false, {}, {empty, Role::Channels, Role::Genres}},
        {true, true, true, true, {}, {Role::RecentSearches, Role::Channels, Role::Genres}},
        {false, true, true, true, {}, {Role::Channels, Role::Genres}},
        {true, false, true, true, {}, {Role::RecentSearches, Role::Genres}},
        {false, false, true, false, {}, {Role::Genres}},
        {false, false, false, true, {}, {}},
        {true, true, true, true, "  ", {Role::RecentSearches, Role::Channels, Role::Genres}},
        {true, true, true, true, "ki", {Role::Results, empty, empty, empty}},
        {false, false, false, false, "ki", {Role::Results}},
    };
    for (const auto& c : cases) {
        dataSource->setupWithAllShows(catalogue(c.channels, c.genres),
                                      c.history ? history : QVSearchDataSource::Shows{});
        dataSource->setDisplaySearchHistory(c.editing);
        dataSource->setSearchString(c.typed);
        // The message prints the four flags as digits, such as 1110 typed ki, to tell the cases
        // apart.
        EXPECT_EQ(roles(), c.expected) << c.history << c.channels << c.genres << c.editing
                                       << " typed " << c.typed.value_or("(none)");
    }
}

TEST_F(QVSearchDataSourceTest, TypedTextListsMatchingShowsInCatalogueOrderUnderAResultsHeader) {
    dataSource->setupWithAllShows(catalogue(), history);
    // Matching ignores case: KIT finds Kate's Kitchen and Kitchen Duel, listed s1 then s4 as in
    // the catalogue.
    dataSource->setSearchString("KIT");
    EXPECT_THAT(ids(dataSource->searchResults()), ElementsAre("s1", "s4"));
    // Four sections: Results plus an Empty one each for recent searches, channels and genres.
    EXPECT_EQ(table->numberOfSections(), 4);
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    // Typed results get a 72-point header titled Results, as wide as the table.
    EXPECT_EQ(dataSource->heightForHeaderInSection(*table, 0), 72);
    const auto header = std::dynamic_pointer_cast<QVSearchGenresHeaderView>(
        dataSource->viewForHeaderInSection(*table, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titleLabel.lock()->text(), "Results");
    EXPECT_EQ(header->frame().size, CGSizeMake(375, 72));
    const auto cell = cellAt<QVSearchGenreShowTableViewCell>(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->showTitleLabel.lock()->text(), "Kitchen Duel");
}

TEST_F(QVSearchDataSourceTest, ShortOrPunctuationOnlyTextShowsTheNoResultsRowWithoutHeader) {
    dataSource->setupWithAllShows(catalogue(), history);
    // k is one letter and !! has none. itch occurs only inside Kitchen, and rock roll leaves out
    // the ampersand of Rock & Roll Hour. Each input gives one no-results row and no header.
    for (const char* typed : {"k", "!!", "itch", "rock roll"}) {
        dataSource->setSearchString(typed);
        table->reloadData();
        EXPECT_EQ(table->numberOfRowsInSection(0), 1) << typed;
        EXPECT_NE(cellAt<QVSeachNoResultsTableViewCell>(0, 0), nullptr) << typed;
        EXPECT_EQ(dataSource->heightForHeaderInSection(*table, 0), 0) << typed;
        // Tapping the no-results row must not reach the delegate, checked once after the loop.
        dataSource->didSelectRowAtIndexPath(*table, {0, 0});
    }
    EXPECT_TRUE(spy->calls.empty());
    // The label is read after the last input, rock roll.
    EXPECT_EQ(cellAt<QVSeachNoResultsTableViewCell>(0, 0)->noResultsLabel.lock()->text(),
              "No results found");
}

TEST_F(QVSearchDataSourceTest, GenresAndChannelsListTheirShowsOnce) {
    dataSource->setupWithAllShows(catalogue(), {});
    // All lists every show, nameless s3 included, in catalogue order; genre lists have no header.
    dataSource->setSelectedGenre(dataSource->allGenre());
    EXPECT_THAT(ids(dataSource->searchResults()), ElementsAre("s1", "s2", "s3", "s4"));
    EXPECT_EQ(dataSource->heightForHeaderInSection(*table, 0), 0);

    dataSource->setSelectedGenre(named<QVGenre>("food", "Food"));
    // s1 names food twice but appears once; s2 is music only.
    EXPECT_THAT(ids(dataSource->searchResults()), ElementsAre("s1", "s3", "s4"));
    EXPECT_EQ(dataSource->heightForHeaderInSection(*table, 0), 0);

    dataSource->setSelectedGenre(named<QVGenre>("news", "News"));
    // A genre with no shows gives no result list at all, not an empty one, yet section 0 still has
    // one row.
    EXPECT_FALSE(dataSource->searchResults().has_value());
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);

    dataSource->setSelectedGenre(nullptr);
    // The genre is cleared first; a channel's list, unlike a genre's, gets the 72-point header.
    dataSource->setSelectedChannel(named<QVChannel>("one", "Channel One"));
    EXPECT_THAT(ids(dataSource->searchResults()), ElementsAre("s1", "s4"));
    EXPECT_EQ(dataSource->heightForHeaderInSection(*table, 0), 72);
}

TEST_F(QVSearchDataSourceTest, ANewCatalogueReplacesTheShowsOnScreen) {
    dataSource->setupWithAllShows(catalogue(), {});
    dataSource->setSelectedGenre(named<QVGenre>("food", "Food"));
    // The first food show is kept to check that a new catalogue swaps in new objects.
    const auto firstKitchen = dataSource->searchResults()->front();

    auto refreshed = catalogue();
    // Index 2 is s3, so the refreshed catalogue drops the nameless food show.
    refreshed->shows.erase(refreshed->shows.begin() + 2);
    dataSource->setupWithAllShows(refreshed, {});
    EXPECT_THAT(ids(dataSource->searchResults()), ElementsAre("s1", "s4"));
    // The food selection survives the new catalogue, and its results hold the refreshed
    // catalogue's objects.
    EXPECT_NE(dataSource->searchResults()->front(), firstKitchen);

    dataSource->setSearchString("duel");
    // With duel typed on top of the food selection, removing s4, the only Kitchen Duel, leaves an
    // empty list rather than none.
    refreshed->shows.pop_back();
    dataSource->setupWithAllShows(refreshed, {});
    EXPECT_TRUE(dataSource->searchResults()->empty());
}

TEST_F(QVSearchDataSourceTest, TapsGoToTheSelectionDelegate) {
    dataSource->setupWithAllShows(catalogue(), history);
    dataSource->setDisplaySearchHistory(true);
    table->reloadData();
    // In history mode the sections are recent searches, channels and genres. Genre rows run All,
    // Food, Music, News, so row 3 is news and row 9, past the end, must call nothing.
    dataSource->didSelectRowAtIndexPath(*table, {0, 0});
    dataSource->didSelectRowAtIndexPath(*table, {1, 1});
    dataSource->didSelectRowAtIndexPath(*table, {2, 0});
    dataSource->didSelectRowAtIndexPath(*table, {2, 3});
    dataSource->didSelectRowAtIndexPath(*table, {2, 9});
    const auto recent = cellAt<QVSearchRecentShowsTableViewCell>(0, 0);
    ASSERT_NE(recent, nullptr);
    // The remove button asks the delegate to delete that recent search instead of selecting the
    // show.
    recent->removeButton.lock()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    dataSource->setSearchString("rock");
    // Typed text turns section 0 into results, where rock matches s2.
    dataSource->didSelectRowAtIndexPath(*table, {0, 0});
    EXPECT_THAT(spy->calls, ElementsAre("show s2", "channel two", "genre all", "genre news",
                                        "delete s2", "show s2"));

    // Once the fixture drops its reference to the spy, one more tap is made with nothing expected;
    // the test only needs it to complete.
    spy.reset();
    dataSource->didSelectRowAtIndexPath(*table, {0, 0});
}

TEST_F(QVSearchDataSourceTest, ARecentSearchShowsItsTitleBesideTheRemoveButton) {
    dataSource->setupWithAllShows(catalogue(), history);
    dataSource->setDisplaySearchHistory(true);
    table->reloadData();
    const auto recent = cellAt<QVSearchRecentShowsTableViewCell>(0, 0);
    ASSERT_NE(recent, nullptr);
    recent->layoutIfNeeded();

    const CGRect title = recent->showTitleLabel.lock()->frame();
    const CGRect remove = recent->removeButton.lock()->frame();
    // The title takes the room left of the button: over 100 points wide and ending at or before
    // the button, which sits 4 points in from the cell's right edge.
    EXPECT_GT(title.size.width, 100);
    EXPECT_LE(CGRectGetMaxX(title), remove.origin.x);
    EXPECT_EQ(CGRectGetMaxX(remove), recent->bounds().size.width - 4);
}

TEST_F(QVSearchDataSourceTest, CellsShowTheirModels) {
    // With no recent searches and no typed text, section 0 holds channels and section 1 holds
    // genres.
    dataSource->setupWithAllShows(catalogue(), {});
    table->reloadData();
    // Channel rows are a fixed 60 points, while genre rows size themselves.
    EXPECT_EQ(dataSource->heightForRowAtIndexPath(*table, {0, 0}), 60);
    EXPECT_EQ(dataSource->heightForRowAtIndexPath(*table, {1, 0}), UITableViewAutomaticDimension);
    const auto channel = cellAt<QVSearchChannelTableViewCell>(0, 0);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->channelLabel.lock()->text(), "Channel One");
    EXPECT_EQ(channel->selectionStyle, UITableViewCellSelectionStyle::None);
    const auto genre = cellAt<QVSearchGenreTableViewCell>(1, 0);
    ASSERT_NE(genre, nullptr);
    EXPECT_EQ(genre->genreNameLabel.lock()->text(), "All");
    // Row 2 is Music because All comes before the catalogue's food, music and news.
    EXPECT_EQ(cellAt<QVSearchGenreTableViewCell>(1, 2)->genreNameLabel.lock()->text(), "Music");

    // Selecting All turns section 0 into its show list, whose row 2 is s3; its missing name shows
    // as an empty title.
    dataSource->setSelectedGenre(dataSource->allGenre());
    const auto nameless = cellAt<QVSearchGenreShowTableViewCell>(0, 2);
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(nameless->showTitleLabel.lock()->text(), "");
}

// Expected tile width, tile height and header height for one device profile.
struct TileCase {
    DeviceProfile device;
    CGFloat width, height, header;
};

class QVSearchDataSourceSizeTest : public QVSearchDataSourceTest,
                                   public testing::WithParamInterface<TileCase> {};

TEST_P(QVSearchDataSourceSizeTest, TilesAndHeadersFollowTheScreenSize) {
    // The profile applies for the rest of this test body.
    DeviceProfileScope device(GetParam().device);
    dataSource->setupWithAllShows(catalogue(), {});
    // kitchen matches s1 and s4, so row 0 holds s1's tile.
    dataSource->setSearchString("kitchen");
    const auto cell = cellAt<QVSearchGenreShowTableViewCell>(0, 0);
    ASSERT_NE(cell, nullptr);
    const auto image = cell->showImageView.lock();
    EXPECT_EQ(image->frame().size, CGSizeMake(GetParam().width, GetParam().height));
    // viewHeight is static and is read under the scope's profile.
    EXPECT_EQ(QVSearchGenresHeaderView::viewHeight(), GetParam().header);
}

// Only the small phone shrinks the header, to 57. The tablet takes the regular phone's tile size,
// and the large tablet in landscape takes the large phone's.
INSTANTIATE_TEST_SUITE_P(Screens, QVSearchDataSourceSizeTest,
                         testing::Values(TileCase{smallPhone(), 136, 100, 57},
                                         TileCase{regularPhone(), 160, 118, 72},
                                         TileCase{largePhone(), 176, 130, 72},
                                         TileCase{tablet(), 160, 118, 72},
                                         TileCase{largeTabletInLandscape(), 176, 130, 72}));

}  // namespace
