/*
 * Tests QVShowDataSource, which feeds a show page's collection view, and QVShowEpisodesDataSource,
 * which feeds the pad's episode strip. The fixture's show() puts the page in a screen-sized
 * collection with a slide-in layout and makes one RecordingScreen the selection, scroll and
 * ad-banner delegate. It then sets up either a loaded page or a placeholder show that has only an
 * id. Parameterised cases check which sections appear and the pattern of the episode rows:
 * episodes, one ad after the first episode and a "more" row. Other tests drive paging taps, ad
 * failures during an update, page replacement, scrolling and video selection, using advance() to
 * step the animations.
 */
#include "app/DataSources/QVShowDataSource.h"

#include <gmock/gmock.h>

#include "app/DataSources/QVShowEpisodesDataSource.h"
#include "app/Views/Sections/QVCellAnimationCellectionViewFlowLayout.h"
#include "app/Views/Show/QVAdCell.h"
#include "app/Views/Show/QVShowEpisodeCollectionViewCell.h"
#include "platform/ads/AdError.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewLayoutAttributes.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/DataSources/ShowPageTesting.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/support/PictureDevices.h"

namespace {

using namespace lumora::test;
using Row = QVShowDataSource::EpisodeRow;
using Kind = QVShowDataSource::Kind;

// Records what the screen hears.
class RecordingScreen : public RecordingSelectionDelegate,
                        public QVShowsScrollDelegate,
                        public AdBannerViewDelegate {
  public:
    // Each direction the data source reports is appended in order, so tests read the latest one
    // from the back.
    void didScrollDown() override { header.emplace_back("down"); }
    void didScrollUp() override { header.emplace_back("up"); }
    void didScrollToTop() override { header.emplace_back("top"); }
    // Counts only the failures the data source passes on to the screen; a failure that is held
    // back during an update does not show up here.
    void didFailToReceiveAdWithError(AdBannerView&, const NSError&) override { ++adFailures; }

    std::vector<std::string> header;
    int adFailures = 0;
};

// "E" for an episode row, "A" the ad, "M" the "more" row.
std::string rowsOf(const QVShowDataSource& source) {
    std::string rows;
    // Reads the data source's own rows, not the collection's item count, so it shows what the
    // model holds even where the two differ.
    for (long item = 0; item < source.numberOfEpisodeRows(); ++item) {
        switch (source.kindOfEpisodeRow(item)) {
            case Row::Episode:
                rows += 'E';
                break;
            case Row::Ad:
                rows += 'A';
                break;
            case Row::More:
                rows += 'M';
                break;
        }
    }
    return rows;
}

}  // namespace

// Defaults to a phone; the picture-device tests pass their own profile through the constructor, so
// the screen is built for that device before the test body runs.
class QVShowDataSourceTest : public ScreenTest {
  protected:
    explicit QVShowDataSourceTest(const DeviceProfile& device = DeviceProfile::phone())
        : ScreenTest(device) {}

    void show(std::shared_ptr<QVSingleShow> page) {
        layout_ = std::make_shared<QVCellAnimationCellectionViewFlowLayout>();
        collection_ = std::make_shared<UICollectionView>(UIScreen::mainScreen()->bounds(), layout_);
        source_ = std::make_shared<QVShowDataSource>();
        // One RecordingScreen fills all three delegate roles, so header moves, selections and ad
        // failures are all read from the same object.
        source_->setSelectionDelegate(screen_);
        source_->setShowsScrollDelegate(screen_);
        source_->setAdBannerDelegate(screen_);
        source_->registerWithCollectionView(*collection_);
        // Without a page, a show with only an id is set up, which gives just the hero section (the
        // "placeholder" case, "H").
        if (page) {
            source_->setupWithShowPage(std::move(page));
        } else {
            auto placeholder = std::make_shared<QVShow>();
            placeholder->showId = "night-ward";
            source_->setupWithShow(placeholder);
        }
        // The collection is reloaded after set-up, so its section and item counts match the new
        // content before it is shown.
        collection_->reloadData();
        showView(collection_);
    }
    // The size is dereferenced without a check, so callers only ask about existing index paths.
    CGSize sizeOf(long section, long item = 0) {
        return *source_->sizeForItemAtIndexPath(*collection_, *layout_, {section, item});
    }

    std::shared_ptr<QVCellAnimationCellectionViewFlowLayout> layout_;
    std::shared_ptr<UICollectionView> collection_;
    std::shared_ptr<QVShowDataSource> source_;
    std::shared_ptr<RecordingScreen> screen_ = std::make_shared<RecordingScreen>();
};

struct SectionsCase {
    const char* name;
    bool pad;
    bool loaded;
    int episodes;
    int extras;
    int further;
    // H(ero), E(pisodes), X (extras), then S for each further section.
    const char* roles;
    // The item count expected in the episode section: episode rows plus any ad and "more" row on a
    // phone, a single strip cell on a pad.
    long episodeItems;
};

class QVShowSectionsTest : public QVShowDataSourceTest,
                           public testing::WithParamInterface<SectionsCase> {};

TEST_P(QVShowSectionsTest, SectionsFollowTheShowsContent) {
    const SectionsCase& c = GetParam();
    // A 375-point phone or a 768-point pad, both of the regular size class.
    DeviceProfileScope device(c.pad ? tablet() : regularPhone());
    show(c.loaded ? makeShowPage(c.episodes, c.extras, c.further) : nullptr);
    const std::string roles = c.roles;
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;

    ASSERT_EQ(collection_->numberOfSections(), static_cast<long>(roles.size()));
    for (long section = 0; section < static_cast<long>(roles.size()); ++section) {
        SCOPED_TRACE(testing::Message() << "section " << section);
        // Only the hero in section 0 has no title; every other section shows one.
        EXPECT_EQ(source_->displaysTitleInSection(section), section > 0);
        switch (roles[static_cast<std::size_t>(section)]) {
            case 'H':
                EXPECT_EQ(source_->sectionList().indexOf(Kind::Hero), section);
                EXPECT_EQ(collection_->numberOfItemsInSection(section), 1);
                break;
            case 'E':
                EXPECT_EQ(source_->sectionList().indexOf(Kind::Episodes), section);
                EXPECT_EQ(collection_->numberOfItemsInSection(section), c.episodeItems);
                EXPECT_EQ(source_->titleForSection(section), "Episodes");
                EXPECT_EQ(source_->styleForSection(section), QVSectionHeaderStyle::Episodes);
                // A 768-point pad and a 375-point phone are both of the regular size.
                EXPECT_EQ(sizeOf(section), CGSizeMake(width, c.pad ? 250 : 118));
                break;
            case 'X':
                EXPECT_EQ(source_->sectionList().indexOf(Kind::Extras), section);
                EXPECT_EQ(collection_->numberOfItemsInSection(section), 1);
                EXPECT_EQ(source_->titleForSection(section), "Extras");
                EXPECT_EQ(source_->styleForSection(section), QVSectionHeaderStyle::Extras);
                // For example, 768 / 2.1 × 0.75 ≈ 274.3 points on the pad, and 375 × 0.78 = 292.5
                // on the phone.
                EXPECT_NEAR(sizeOf(section).height, c.pad ? width / 2.1 * 0.75 : width * 0.78,
                            0.001);
                break;
            case 'S':
                EXPECT_EQ(source_->sectionList().kindAt(section), Kind::Further);
                // Further sections map in order onto sections(), starting at the first 'S'. For
                // example, in "HEXSS" find('S') is 3, so section 4 is sections()[1].
                EXPECT_EQ(source_->sectionForIndex(section),
                          source_->sections()[static_cast<std::size_t>(
                              section - static_cast<long>(roles.find('S')))]);
                EXPECT_EQ(source_->styleForSection(section), QVSectionHeaderStyle::ShowSection);
                break;
        }
    }
}

// For example, "everything" has 3 episodes plus the ad, which makes 4 items; "pagedEpisodes" shows
// four of its 20 episodes plus the ad and the "more" row, which makes 6; on the pad, the episodes
// are a single strip item.
INSTANTIATE_TEST_SUITE_P(
    Cases, QVShowSectionsTest,
    testing::Values(SectionsCase{"placeholder", false, false, 0, 0, 0, "H", 0},
                    SectionsCase{"everything", false, true, 3, 2, 2, "HEXSS", 4},
                    SectionsCase{"pagedEpisodes", false, true, 20, 0, 1, "HES", 6},
                    SectionsCase{"noEpisodes", false, true, 0, 2, 2, "HXSS", 0},
                    SectionsCase{"nothingButSections", false, true, 0, 0, 2, "HSS", 0},
                    SectionsCase{"padEverything", true, true, 20, 3, 1, "HEXS", 1},
                    SectionsCase{"padNoEpisodes", true, true, 0, 3, 0, "HX", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct RowsCase {
    int episodes;
    bool ad;
    const char* rows;
    // Which rows hide their divider ("1" hidden).
    const char* hiddenDividers;
};

class QVShowEpisodeRowsTest : public QVShowDataSourceTest,
                              public testing::WithParamInterface<RowsCase> {};

TEST_P(QVShowEpisodeRowsTest, RowsAndDividers) {
    const RowsCase& c = GetParam();
    show(makeShowPage(c.episodes, 0, 0));
    // A no-fill failure from any banner view removes the ad row before the rows are read.
    if (!c.ad) {
        auto banner = AdBannerView::make(kAdSizeBanner);
        source_->didFailToReceiveAdWithError(*banner, makeAdError(AdErrorNoFill, "no fill"));
    }
    EXPECT_EQ(rowsOf(*source_), c.rows);
    std::string dividers;
    for (long item = 0; item < source_->numberOfEpisodeRows(); ++item) {
        dividers += source_->hidesDividerOfRow(item) ? '1' : '0';
    }
    EXPECT_EQ(dividers, c.hiddenDividers);
}

// The ad follows the first episode, and a "more" row appears once there are more than four
// episodes. The row before the ad hides its divider, as do the last episode before "more" and the
// "more" row itself, giving "100011" for five episodes with an ad; with four episodes and no
// "more" row, only the first is hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, QVShowEpisodeRowsTest,
    testing::Values(RowsCase{1, true, "EA", "10"}, RowsCase{4, true, "EAEEE", "10000"},
                    RowsCase{5, true, "EAEEEM", "100011"}, RowsCase{5, false, "EEEEM", "00011"},
                    RowsCase{20, true, "EAEEEM", "100011"}, RowsCase{3, false, "EEE", "000"}));

TEST_F(QVShowDataSourceTest, PagingInsertsUpToTenEpisodesThatSlideIn) {
    show(makeShowPage(20, 0, 0));
    ASSERT_EQ(rowsOf(*source_), "EAEEEM");
    // Item 5 is the "more" row: it adds ten episodes, taking the page from 4 to 14, and the rows
    // become 14 episodes plus the ad and "more", which makes 16.
    collection_->simulateTapOnItemAtIndexPath({1, 5});
    EXPECT_EQ(source_->episodesToDisplay(), 14u);
    EXPECT_FALSE(source_->isShowingAllEpisodes());
    EXPECT_EQ(collection_->numberOfItemsInSection(1), 16);
    EXPECT_EQ(rowsOf(*source_), "EAEEEEEEEEEEEEEM");
    // An inserted row starts one width to the right, transparent.
    const auto appearing = layout_->initialLayoutAttributesForAppearingItemAtIndexPath({1, 7});
    ASSERT_NE(appearing, nullptr);
    EXPECT_EQ(appearing->alpha, 0);

    // One second lets the insertion animation finish before the next tap.
    advance(1);
    // Item 15 is now the "more" row. Only six episodes are left, so all 20 show and the "more" row
    // goes, leaving 20 + the ad = 21.
    collection_->simulateTapOnItemAtIndexPath({1, 15});
    EXPECT_EQ(source_->episodesToDisplay(), 20u);
    EXPECT_TRUE(source_->isShowingAllEpisodes());
    EXPECT_EQ(collection_->numberOfItemsInSection(1), 21);
    EXPECT_EQ(rowsOf(*source_), "EAEEEEEEEEEEEEEEEEEEE");
}

class QVShowPagingFramesTest : public QVShowDataSourceTest,
                               public testing::WithParamInterface<PictureDevice> {
  protected:
    // GetParam can be called in a parameterised fixture's constructor, so the device is known
    // before the screen is built.
    QVShowPagingFramesTest() : QVShowDataSourceTest(GetParam().profile) {}
};

// The extras below the "more" row move down with the rows it brings, frame by frame, whole,
// rather than vanishing while the rows come in.
TEST_P(QVShowPagingFramesTest, TheExtrasSlideDownWithTheInsertedRows) {
    show(makeShowPage(20, 3, 0));
    ASSERT_EQ(rowsOf(*source_), "EAEEEM");
    const long episodes = *source_->sectionList().indexOf(Kind::Episodes);
    const long extras = *source_->sectionList().indexOf(Kind::Extras);
    const CGRect more = layout_->layoutAttributesForItemAtIndexPath({episodes, 5})->frame();
    // The "more" row is placed 60 points below the top, so the extras header and strip below it
    // are in sight.
    collection_->setContentOffset({0, more.origin.y - 60});
    window->layoutIfNeeded();
    const auto header = collection_->supplementaryViewForElementKind(
        UICollectionElementKindSectionHeader, {extras, 0});
    const auto strip = collection_->cellForItemAtIndexPath({extras, 0});
    ASSERT_TRUE(header && strip) << "the extras are in sight under the \"more\" row";
    // Presentation positions record where the views are drawn before the tap starts any animation.
    const CGFloat headerStart = header->layer()->presentation().position.y;
    const CGFloat stripStart = strip->layer()->presentation().position.y;

    collection_->simulateTapOnItemAtIndexPath({episodes, 5});
    // The layout's attributes after the tap give the header's final centre, which sampling must
    // approach but not reach before the update ends.
    const CGFloat headerEnd = layout_
                                  ->layoutAttributesForSupplementaryViewOfKind(
                                      UICollectionElementKindSectionHeader, {extras, 0})
                                  ->center.y;
    ASSERT_GT(headerEnd, headerStart);
    CGFloat headerBefore = headerStart;
    // Samples every 0.03 seconds until just before the update animation's duration. At each sample
    // both views must still be in the collection and opaque, the header must never move back up,
    // and the header and strip must keep their starting distance within half a point.
    for (double t = 0; t < UICollectionView::kUpdateAnimationDuration - 0.01; t += 0.03) {
        SCOPED_TRACE(testing::Message() << "at " << t << " s");
        ASSERT_EQ(header->superview(), collection_.get());
        ASSERT_EQ(strip->superview(), collection_.get());
        const auto headerDrawn = header->layer()->presentation();
        const auto stripDrawn = strip->layer()->presentation();
        EXPECT_EQ(headerDrawn.opacity, 1);
        EXPECT_EQ(stripDrawn.opacity, 1);
        EXPECT_GE(headerDrawn.position.y, headerBefore);
        EXPECT_LT(headerDrawn.position.y, headerEnd);
        // Header and row keep together.
        EXPECT_NEAR(stripDrawn.position.y - headerDrawn.position.y, stripStart - headerStart, 0.5);
        headerBefore = headerDrawn.position.y;
        advance(0.03);
    }
    EXPECT_GT(headerBefore, headerStart);
}

// A pad pages its episodes inside a grid of their own.
INSTANTIATE_TEST_SUITE_P(Phones, QVShowPagingFramesTest,
                         testing::Values(PictureDevice{"small-phone", smallPhone()},
                                         PictureDevice{"phone", regularPhone()}),
                         pictureDeviceName);

// With five episodes, four are shown, so the "more" row has only one left to bring: the last
// episode takes the place of that row.
TEST_F(QVShowDataSourceTest, OneEpisodeLeftTurnsTheMoreRowIntoIt) {
    show(makeShowPage(5, 0, 0));
    collection_->simulateTapOnItemAtIndexPath({1, 5});
    EXPECT_TRUE(source_->isShowingAllEpisodes());
    // Five episodes plus the ad, with no "more" row.
    EXPECT_EQ(collection_->numberOfItemsInSection(1), 6);
    // The last row is below the fold: bring it on screen to see its cell.
    advance(1);
    // The new last row is below the fold, so the collection scrolls it into view without animation
    // to get its cell.
    collection_->scrollToItemAtIndexPath({1, 5}, UICollectionViewScrollPositionBottom, false);
    collection_->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<QVShowEpisodeCollectionViewCell>(
        collection_->cellForItemAtIndexPath({1, 5}));
    ASSERT_NE(cell, nullptr);
    // The row that was "more" now holds the fifth episode.
    EXPECT_EQ(cell->video->videoId, "e4");
}

TEST_F(QVShowDataSourceTest, AnAdFailureDuringPagingWaitsForTheUpdateToEnd) {
    show(makeShowPage(20, 0, 0));
    // Starts a paging update; the failure below arrives while that update is still running.
    collection_->simulateTapOnItemAtIndexPath({1, 5});
    auto banner = AdBannerView::make(kAdSizeBanner);
    source_->didFailToReceiveAdWithError(*banner, makeAdError(AdErrorNoFill, "no fill"));
    // The update's rows still count the ad.
    EXPECT_TRUE(source_->hasAd());
    // Until the update ends, the ad stays in the model, and the count of 16 still matches the
    // update's rows.
    EXPECT_EQ(collection_->numberOfItemsInSection(1), 16);
    advance(1);
    EXPECT_FALSE(source_->hasAd());
    // Once the update ends, the held-back failure applies: the ad row goes and the 14 episodes
    // plus "more" make 15.
    EXPECT_EQ(collection_->numberOfItemsInSection(1), 15);
    EXPECT_EQ(rowsOf(*source_), "EEEEEEEEEEEEEEM");
}

TEST_F(QVShowDataSourceTest, ANewPageEndsTheOldPagesPagingUpdate) {
    show(makeShowPage(20, 0, 0));
    // Starts a paging update, and the failure below arrives during it.
    collection_->simulateTapOnItemAtIndexPath({1, 5});
    auto banner = AdBannerView::make(kAdSizeBanner);
    source_->didFailToReceiveAdWithError(*banner, makeAdError(AdErrorNoFill, "no fill"));
    // The failure the update held back leaves with the old page's update, for good.
    source_->setupWithShowPage(makeShowPage(20, 0, 0));
    // Setting up a new page applies the held-back failure straight away; that page keeps the 14
    // episodes already paged in but has no ad.
    EXPECT_FALSE(source_->hasAd());
    EXPECT_EQ(rowsOf(*source_), "EEEEEEEEEEEEEEM");
}

TEST_F(QVShowDataSourceTest, TheOldPagesUpdateEndingLeavesTheNewPagesUpdateRunning) {
    show(makeShowPage(20, 0, 0));
    collection_->simulateTapOnItemAtIndexPath({1, 5});
    // The second page is set up 0.2 seconds into the first page's update.
    advance(0.2);
    source_->setupWithShowPage(makeShowPage(20, 0, 0));
    collection_->reloadData();
    window->layoutIfNeeded();
    // The new page shows the 14 episodes paged in so far, with the ad and the "more" row.
    ASSERT_EQ(rowsOf(*source_), "EAEEEEEEEEEEEEEM");
    collection_->simulateTapOnItemAtIndexPath({1, 15});
    // The old update's animation ends; the new one's goes on, and holds an ad failure back.
    advance(0.15);
    auto banner = AdBannerView::make(kAdSizeBanner);
    source_->didFailToReceiveAdWithError(*banner, makeAdError(AdErrorNoFill, "no fill"));
    EXPECT_TRUE(source_->hasAd());
    // The failure is held back and is not yet passed on to the screen either.
    EXPECT_EQ(screen_->adFailures, 0);
    advance(1);
    EXPECT_FALSE(source_->hasAd());
    // After the new update ends, the failure applies: 20 episodes and no ad.
    EXPECT_EQ(collection_->numberOfItemsInSection(1), 20);
}

TEST_F(QVShowDataSourceTest, AFailedAdLeavesThePageForGood) {
    show(makeShowPage(4, 0, 0));
    auto banner = AdBannerView::make(kAdSizeBanner);
    source_->didFailToReceiveAdWithError(*banner, makeAdError(AdErrorNoFill, "no fill"));
    // With no update running, the failure is passed on to the screen at once and the ad leaves.
    EXPECT_EQ(screen_->adFailures, 1);
    EXPECT_FALSE(source_->hasAd());
    source_->setupWithShowPage(makeShowPage(4, 0, 0));
    // Once it has failed, the ad stays away on a new page too: four episodes, with no ad row.
    EXPECT_EQ(rowsOf(*source_), "EEEE");
}

TEST_F(QVShowDataSourceTest, ASupersededBannersLateFailureKeepsTheNewSlot) {
    show(makeShowPage(4, 0, 0, ""));
    const auto cell =
        std::dynamic_pointer_cast<QVAdCell>(collection_->cellForItemAtIndexPath({1, 1}));
    ASSERT_NE(cell, nullptr);
    // Item 1 of the episode section is the ad cell, and it has already asked for a banner.
    ASSERT_TRUE(cell->adRequestMade);
    const auto old = cell->bannerView;
    // A new page's set-up asks the cell for a new ad before the old one has answered.
    cell->invalidateAdRequest();
    // One turn of the run loop plus 0.1 seconds gives the old banner's failure time to arrive.
    RunLoop::main().runOnce();
    advance(0.1);
    EXPECT_TRUE(source_->hasAd());
    EXPECT_EQ(screen_->adFailures, 0);
    // The superseded banner's delegate reference has expired, so its late failure reaches neither
    // the data source nor the screen; the ad stays and no failure is counted.
    EXPECT_TRUE(old->delegate.expired());
}

TEST_F(QVShowDataSourceTest, PadStripPlacesItsAdAfterTheSecondEpisode) {
    DeviceProfileScope device(tablet());
    // A placeholder page is shown only to provide a collection view to pass to the strip.
    show(nullptr);
    struct StripCase {
        int episodes;
        std::vector<std::string> items;
    };
    // The ad follows the second episode, or the last one when there are fewer: 1 → e0, ad; 2 → e0,
    // e1, ad; 4 → e0, e1, ad, e2, e3.
    for (const StripCase& c : {StripCase{1, {"e0", "ad"}}, StripCase{2, {"e0", "e1", "ad"}},
                               StripCase{4, {"e0", "e1", "ad", "e2", "e3"}}}) {
        const auto strip = std::make_shared<QVShowEpisodesDataSource>();
        strip->setupWithShow(makeShowPage(c.episodes, 0, 0));
        std::vector<std::string> items;
        for (long item = 0; item < strip->numberOfItemsInSection(*collection_, 0); ++item) {
            // The ad item is compared with adItem(); every other item is mapped to its episode by
            // episodeForItem.
            items.push_back(item == strip->adItem() ? "ad" : *strip->episodeForItem(item)->videoId);
        }
        EXPECT_EQ(items, c.items) << c.episodes << " episodes";
    }
}

TEST_F(QVShowDataSourceTest, APadStripsFailedAdLeavesUntilTheStripShowsAPageAgain) {
    DeviceProfileScope device(tablet());
    show(nullptr);
    const auto strip = std::make_shared<QVShowEpisodesDataSource>();
    strip->setAdBannerDelegate(screen_);
    strip->setupWithShow(makeShowPage(4, 0, 0));
    auto banner = AdBannerView::make(kAdSizeBanner);
    // The failure is passed on to the screen at once, and the strip drops its ad item.
    strip->didFailToReceiveAdWithError(*banner, makeAdError(AdErrorNoFill, "no fill"));
    EXPECT_EQ(screen_->adFailures, 1);
    EXPECT_EQ(strip->adItem(), std::nullopt);
    EXPECT_EQ(strip->numberOfItemsInSection(*collection_, 0), 4);
    // Unlike the show page, the strip gets its ad back (at item 2, making 5 items) when it is set
    // up with a page again.
    strip->setupWithShow(makeShowPage(4, 0, 0));
    EXPECT_EQ(strip->adItem(), 2);
    EXPECT_EQ(strip->numberOfItemsInSection(*collection_, 0), 5);
}

TEST_F(QVShowDataSourceTest, ScrollingDrivesTheHeader) {
    show(makeShowPage(20, 2, 3));
    struct Step {
        CGFloat y;
        const char* header;
    };
    // Moving from 0 to 300 reports down, and back to 200 reports up. An offset of 100 already
    // counts as the top, and so does pulling past the top to −60.
    for (const Step& step :
         {Step{300, "down"}, Step{200, "up"}, Step{100, "top"}, Step{-60, "top"}}) {
        // The delegate hears the offset's change.
        collection_->setContentOffset(CGPointMake(0, step.y));
        ASSERT_FALSE(screen_->header.empty());
        EXPECT_EQ(screen_->header.back(), step.header) << step.y;
    }
}

TEST_F(QVShowDataSourceTest, SelectingAVideoByIdPlaysEpisodesThenExtras) {
    show(nullptr);
    // Asked before any page is loaded, selection does nothing.
    source_->selectVideoWithId("e1");
    EXPECT_TRUE(screen_->videos.empty());
    source_->setupWithShowPage(makeShowPage(3, 2, 0));
    // An id that matches neither an episode nor an extra selects nothing.
    for (const char* id : {"e1", "x1", "nothing"}) {
        source_->selectVideoWithId(id);
    }
    // Two videos, not three: the selection made before the page loaded was not replayed once the
    // page arrived.
    ASSERT_EQ(screen_->videos.size(), 2u);
    EXPECT_EQ(screen_->videos[0]->videoId, "e1");
    EXPECT_EQ(screen_->videos[1]->videoId, "x1");
}
