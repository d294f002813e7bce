/*
 * Puts QVDashboardDataSource into a real collection view with a flow layout and checks its layout
 * and behaviour. It checks which leading sections (live row, hero, finish-watching strip) come
 * before the service's sections for each device and each data mix, with their sizes, insets and
 * headers. It also checks what the cells show, how taps reach the recording selection delegate and
 * the analytics pipeline, and how history progress is worked out. show() builds a new collection
 * view and data source on every call and must run before any size or inset helper. The fixture
 * turns on detailed tracking first, so every tap is recorded.
 */
#include "app/DataSources/QVDashboardDataSource.h"

#include <gmock/gmock.h>

#include "app/DataSources/QVFinishWatchingDataSource.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Dashboard/QVDashboardHeroCollectionViewCell.h"
#include "app/Views/Dashboard/QVHistoryCollectionViewCell.h"
#include "app/Views/Dashboard/QVLiveCollectionViewCell.h"
#include "app/Views/Dashboard/QVLiveView.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/Sections/QVSectionTileHorizontalCollectionViewCell.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UILabel.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Models/QVAnalyticsConfiguration.h"
#include "shared/Models/QVAppParams.h"
#include "shared/Models/QVDashboard.h"
#include "shared/Models/QVLiveBroadcast.h"
#include "shared/Models/QVUserHistory.h"
#include "shared/Models/QVUserHistoryRecord.h"
#include "shared/Models/QVVideoObject.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/DataSources/SectionsTesting.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

namespace {

using namespace lumora::test;
using testing::ElementsAre;
using Kind = QVDashboardDataSource::Kind;

// Passed as the data source's topInset; the first section grows by it through its inset or its
// header.
constexpr CGFloat kHeaderBar = 64;

// The duration is optional so progress cases can leave it out.
std::shared_ptr<QVVideoObject> makeVideo(const std::string& id, std::optional<double> duration) {
    auto video = std::make_shared<QVVideoObject>();
    video->videoId = id;
    video->showTitle = "Show of " + id;
    video->name = "Episode " + id;
    video->duration = duration;
    return video;
}

// Ids v0, v1 and so on, each with a 100-second duration.
std::shared_ptr<QVUserHistory> makeHistory(int videos) {
    auto history = std::make_shared<QVUserHistory>();
    for (int index = 0; index < videos; ++index) {
        history->history.push_back(makeVideo("v" + std::to_string(index), 100));
    }
    return history;
}

std::shared_ptr<QVLiveBroadcast> makeBroadcast(const std::string& title) {
    auto broadcast = std::make_shared<QVLiveBroadcast>();
    broadcast->title = title;
    broadcast->displayName = "Vela One";
    broadcast->isPromoted = true;
    return broadcast;
}

class QVDashboardDataSourceTest : public ScreenTest {
  protected:
    QVDashboardDataSourceTest() {
        // Every action goes out.
        auto params = std::make_shared<QVAppParams>();
        params->analyticsConfiguration = std::make_shared<QVAnalyticsConfiguration>();
        params->analyticsConfiguration->detailedStaticTracking = true;
        QVAppParamsHelper::sharedInstance()->setAppParams(params);
    }

    // Three service sections: two landscape tile sections of four items, then a horizontal belt of
    // five.
    static std::shared_ptr<QVDashboard> makeDashboard(bool hero) {
        auto dashboard = std::make_shared<QVDashboard>();
        if (hero) {
            dashboard->heroItem = makeShow("hero");
        }
        dashboard->sections = {makeSection("First", 4, QVSectionPresentationStyle::TileLandscape),
                               makeSection("Second", 4, QVSectionPresentationStyle::TileLandscape),
                               makeSection("Belt", 5, QVSectionPresentationStyle::TileHorizontal)};
        return dashboard;
    }

    // The live broadcast and the delegate are set on the data source before it is given the
    // dashboard and registered with the collection view.
    void show(std::shared_ptr<QVDashboard> dashboard, std::shared_ptr<QVUserHistory> history,
              std::shared_ptr<QVLiveBroadcast> live = nullptr) {
        collection_ = std::make_shared<UICollectionView>(
            UIScreen::mainScreen()->bounds(), std::make_shared<UICollectionViewFlowLayout>());
        source_ = std::make_shared<QVDashboardDataSource>();
        source_->topInset = kHeaderBar;
        source_->setSelectionDelegate(delegate_);
        source_->setLiveBroadcast(std::move(live));
        source_->setupWithDashboardData(std::move(dashboard), std::move(history));
        source_->registerWithCollectionView(*collection_);
        showView(collection_);
    }

    // Two bounce durations let a tapped tile's bounce finish; only then does the delegate hear of
    // the selection.
    void finishBounce() {
        advance(QVSectionsDataSource::kBounceDuration);
        advance(QVSectionsDataSource::kBounceDuration);
    }
    // Each helper dereferences the flow-layout answer, so a section the source gives no value for
    // fails there; item sizes are read from item 0.
    UIEdgeInsets insetOf(long section) {
        return *source_->insetForSectionAtIndex(*collection_, *collection_->collectionViewLayout(),
                                                section);
    }
    CGSize headerOf(long section) {
        return *source_->referenceSizeForHeaderInSection(
            *collection_, *collection_->collectionViewLayout(), section);
    }
    CGSize sizeOf(long section) {
        return *source_->sizeForItemAtIndexPath(*collection_, *collection_->collectionViewLayout(),
                                                {section, 0});
    }
    // Events are matched on their "event" field; the result keeps the order in which they were
    // recorded.
    std::vector<nlohmann::json> actions(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& event : EventPipeline::sharedPipeline()->recorded()) {
            if (event.value("event", "") == name) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::shared_ptr<UICollectionView> collection_;
    std::shared_ptr<QVDashboardDataSource> source_;
    std::shared_ptr<RecordingSelectionDelegate> delegate_ =
        std::make_shared<RecordingSelectionDelegate>();
};

struct ArithmeticCase {
    const char* name;
    bool pad;
    bool live;
    bool hero;
    int historyVideos;  // -1: no history at all
    // The role of each section before the service's three: L(ive), H(ero), F(inish watching).
    const char* roles;
};

class QVDashboardArithmeticTest : public QVDashboardDataSourceTest,
                                  public testing::WithParamInterface<ArithmeticCase> {};

// Checks each leading section, then the service's sections after them. For example, phone_all has
// roles "LHF", so the service's sections start at index 3 and there are six in all. A pad never
// shows the live row (pad_all gives "HF"), and a history with no videos adds no strip
// (phone_live_hero gives "LH").
TEST_P(QVDashboardArithmeticTest, SectionsFollowLiveHeroAndHistory) {
    const ArithmeticCase& c = GetParam();
    DeviceProfileScope device(c.pad ? tablet() : regularPhone());
    show(makeDashboard(c.hero), c.historyVideos < 0 ? nullptr : makeHistory(c.historyVideos),
         c.live ? makeBroadcast("Morning News") : nullptr);
    const std::string roles = c.roles;
    const long base = static_cast<long>(roles.size());
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;

    ASSERT_EQ(source_->sectionList().indexOf(Kind::Service), base);
    ASSERT_EQ(collection_->numberOfSections(), base + 3);
    for (long section = 0; section < base; ++section) {
        SCOPED_TRACE(testing::Message() << "section " << section << " " << roles[section]);
        // Each leading section has a single item and no service section behind it.
        EXPECT_EQ(collection_->numberOfItemsInSection(section), 1);
        EXPECT_EQ(source_->sectionForIndex(section), nullptr);
        // Only the very first section carries the header bar's height.
        const CGFloat top = section == 0 ? kHeaderBar : 0;
        switch (roles[static_cast<std::size_t>(section)]) {
            case 'L':
                EXPECT_EQ(source_->sectionList().kindAt(section), Kind::LiveNow);
                EXPECT_EQ(sizeOf(section), CGSizeMake(width, 72));
                EXPECT_EQ(insetOf(section), UIEdgeInsetsMake(kHeaderBar, 0, 0, 0));
                EXPECT_EQ(headerOf(section), CGSizeZero);
                break;
            case 'H':
                EXPECT_EQ(source_->sectionList().kindAt(section), Kind::Hero);
                // A phone hero is square; a pad hero is 0.3221 of the width, so about 329.8 points
                // at a width of 1024.
                EXPECT_NEAR(sizeOf(section).height, c.pad ? 0.3221 * width : width, 0.001);
                EXPECT_EQ(insetOf(section), UIEdgeInsetsMake(top, 0, 0, 0));
                EXPECT_EQ(headerOf(section), CGSizeZero);
                break;
            case 'F':
                EXPECT_EQ(source_->sectionList().kindAt(section), Kind::FinishWatching);
                // On a phone, 0.53 of the width, so 198.75 at a width of 375; on a pad,
                // 0.1551976574 × width + 23, so about 181.92 at 1024.
                EXPECT_NEAR(sizeOf(section).height,
                            c.pad ? 0.1551976574 * width + 23 : 0.53 * width, 0.001);
                EXPECT_EQ(insetOf(section), UIEdgeInsetsZero);
                // A first section keeps its header below the header bar.
                EXPECT_EQ(headerOf(section), CGSizeMake(width, 46 + top));
                EXPECT_EQ(source_->titleForSection(section), "Finish watching");
                EXPECT_EQ(source_->styleForSection(section), QVSectionHeaderStyle::FinishWatching);
                break;
        }
    }
    // The service's sections follow, each with its header and title.
    EXPECT_EQ(source_->sectionForIndex(base), source_->data()->sections[0]);
    EXPECT_EQ(source_->titleForSection(base + 1), "Second");
    // The first service section's header is 46 points, or 110 when nothing comes before it and it
    // must clear the header bar.
    EXPECT_EQ(headerOf(base).height, base == 0 ? 46 + kHeaderBar : 46);
    EXPECT_EQ(collection_->numberOfItemsInSection(base + 2), 1);
    // Indices past the last section, or below zero, have no title.
    EXPECT_EQ(source_->titleForSection(base + 3), std::nullopt);
    EXPECT_EQ(source_->titleForSection(-1), std::nullopt);
    // Nothing lies under the header bar: the first element starts below it.
    const auto first = collection_->collectionViewLayout()->layoutAttributesForElementsInRect(
        CGRectMake(0, 0, width, 1));
    for (const auto& element : first) {
        EXPECT_NE(element->representedElementCategory(), UICollectionElementCategory::Cell);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QVDashboardArithmeticTest,
    testing::Values(ArithmeticCase{"phone_all", false, true, true, 2, "LHF"},
                    ArithmeticCase{"phone_live_hero", false, true, true, 0, "LH"},
                    ArithmeticCase{"phone_hero_history", false, false, true, 1, "HF"},
                    ArithmeticCase{"phone_live_history", false, true, false, 3, "LF"},
                    ArithmeticCase{"phone_history_only", false, false, false, 1, "F"},
                    ArithmeticCase{"phone_nothing", false, false, false, -1, ""},
                    ArithmeticCase{"pad_all", true, true, true, 2, "HF"},
                    ArithmeticCase{"pad_live_only", true, true, false, -1, ""},
                    ArithmeticCase{"pad_hero", true, false, true, 0, "H"}),
    [](const auto& info) { return std::string(info.param.name); });

// With live, hero and history the live row is at {0, 0} and the hero at {1, 0}. The live label
// shows the broadcast's display name in capitals, and the strip has one item per history video.
TEST_F(QVDashboardDataSourceTest, CellsShowTheLiveRowTheHeroAndTheStrip) {
    show(makeDashboard(true), makeHistory(2), makeBroadcast("Morning News"));
    const auto live = std::static_pointer_cast<QVLiveCollectionViewCell>(
        collection_->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(live);
    const auto banner = live->liveView.lock();
    EXPECT_EQ(banner->liveNowLabel.lock()->text(), "LIVE NOW ON VELA ONE");
    EXPECT_EQ(banner->liveShowTitleLabel.lock()->text(), "Morning News");

    const auto hero = std::static_pointer_cast<QVDashboardHeroCollectionViewCell>(
        collection_->cellForItemAtIndexPath({1, 0}));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->showName.lock()->text(), "Title hero");
    EXPECT_EQ(hero->titleLeadingConstraint.lock()->constant(),
              QVStyleHelper::dashboardTitlesIndent());

    // The strip is laid out with the history's videos.
    const auto strip = source_->finishWatchingDataSource()->collectionView();
    ASSERT_TRUE(strip);
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->numberOfItemsInSection(0), 2);

    // A tap on the live row opens the broadcast.
    collection_->simulateTapOnItemAtIndexPath({0, 0});
    ASSERT_EQ(delegate_->broadcasts.size(), 1u);
    EXPECT_EQ(delegate_->broadcasts[0], source_->liveBroadcast());
}

// The hero image is not requested while the cell is being configured. On the next turn of the loop
// it gets the loading colour and a frame matching the cell.
TEST_F(QVDashboardDataSourceTest, TheHeroImageIsAskedForOnceTheCellIsLaidOut) {
    auto dashboard = makeDashboard(true);
    dashboard->heroItem->images->dashboardHero =
        NSURL::URLWithString("https://images.test/hero.jpg?w=[width]&h=[height]");
    show(dashboard, nullptr);
    const auto hero = std::static_pointer_cast<QVDashboardHeroCollectionViewCell>(
        collection_->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(hero);
    const auto image = hero->imageView.lock();
    EXPECT_EQ(image->backgroundColor(), nullptr);
    advance(0);
    // On the next turn the art is asked for, at the laid-out size, over the loading colour.
    EXPECT_EQ(image->backgroundColor(), QVStyleHelper::loadingImageCharcoalColor());
    EXPECT_EQ(image->frame().size, hero->bounds().size);
}

// Live, hero and strip take sections 0 to 2, so {4, 2} is the third tile of the service's second
// section. The position is 1-based, and the belt number counts service sections from 1.
TEST_F(QVDashboardDataSourceTest, TileTapsReportTheirPlaceToAnalytics) {
    show(makeDashboard(true), makeHistory(1), makeBroadcast("Morning News"));
    collection_->scrollToItemAtIndexPath({4, 0}, UICollectionViewScrollPositionTop, false);
    // The third show of the second of the service's sections, after live, hero and strip.
    collection_->simulateTapOnItemAtIndexPath({4, 2});
    const auto featured = actions("homepage-featured-selected");
    ASSERT_EQ(featured.size(), 1u);
    const auto& properties = featured[0]["properties"];
    EXPECT_EQ(properties["position"], 3);
    EXPECT_EQ(properties["belt-position"], "Belt 2");
    EXPECT_EQ(properties["belt-name"], "Second");
    EXPECT_EQ(properties["show-title"], "Show Second-2");
    // A tap while the bounce runs sends nothing and opens nothing more.
    collection_->simulateTapOnItemAtIndexPath({4, 1});
    EXPECT_EQ(actions("homepage-featured-selected").size(), 1u);
    finishBounce();
    EXPECT_EQ(delegate_->shows.size(), 1u);

    // The hero sends its own action; a belt reports its original section.
    collection_->scrollToItemAtIndexPath({1, 0}, UICollectionViewScrollPositionTop, false);
    collection_->simulateTapOnItemAtIndexPath({1, 0});
    EXPECT_EQ(actions("homepage-hero-selected").size(), 1u);
    finishBounce();
    EXPECT_EQ(delegate_->shows.size(), 2u);
    // Section 5 is the third service section. A tap inside the belt's own collection reports "Belt
    // 3" and position 1.
    collection_->scrollToItemAtIndexPath({5, 0}, UICollectionViewScrollPositionTop, false);
    const auto beltCell = std::static_pointer_cast<QVSectionTileHorizontalCollectionViewCell>(
        collection_->cellForItemAtIndexPath({5, 0}));
    ASSERT_TRUE(beltCell);
    const auto belt = beltCell->showCollectionView.lock();
    belt->layoutIfNeeded();
    belt->simulateTapOnItemAtIndexPath({0, 0});
    const auto all = actions("homepage-featured-selected");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]["properties"]["belt-position"], "Belt 3");
    EXPECT_EQ(all[1]["properties"]["position"], 1);
}

// Without live or history the hero is at {0, 0} and the first tile at {1, 0}. Only the tile sends
// its event, and the removed delegate hears nothing even after the bounce.
TEST_F(QVDashboardDataSourceTest, WithoutADelegateTilesStillReportButTheHeroDoesNot) {
    show(makeDashboard(true), nullptr);
    source_->setSelectionDelegate({});
    collection_->simulateTapOnItemAtIndexPath({0, 0});
    collection_->simulateTapOnItemAtIndexPath({1, 0});
    EXPECT_TRUE(actions("homepage-hero-selected").empty());
    EXPECT_EQ(actions("homepage-featured-selected").size(), 1u);
    advance(1);
    EXPECT_TRUE(delegate_->shows.empty());
}

// Item 1 of the strip plays v1 and reports its 1-based position as the string "2", while tile
// positions are sent as numbers.
TEST_F(QVDashboardDataSourceTest, StripTapsPlayTheVideoWithTheirPosition) {
    show(makeDashboard(true), makeHistory(3));
    const auto strip = source_->finishWatchingDataSource()->collectionView();
    strip->layoutIfNeeded();
    strip->simulateTapOnItemAtIndexPath({0, 1});
    ASSERT_EQ(delegate_->videos.size(), 1u);
    EXPECT_EQ(delegate_->videos[0]->videoId, "v1");
    const auto selected = actions("finish-watching-selected");
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]["properties"]["position"], "2");
}

struct ProgressCase {
    const char* name;
    std::optional<double> duration;
    std::optional<double> position;  // none: no watch record
    float expected;
};

class QVHistoryProgressTest : public testing::TestWithParam<ProgressCase> {};

// Progress is the position divided by the duration, kept between 0 and 1: 100/200 gives 0.5 and
// 500/200 gives 1. A missing record, a zero or unknown duration, or a negative position gives 0.
TEST_P(QVHistoryProgressTest, ProgressStaysWithinTheBar) {
    const ProgressCase& c = GetParam();
    const auto video = makeVideo("v", c.duration);
    std::shared_ptr<QVUserHistoryRecord> record;
    if (c.position) {
        record = std::make_shared<QVUserHistoryRecord>();
        record->currentPosition = *c.position;
    }
    EXPECT_FLOAT_EQ(QVHistoryCollectionViewCell::progressOf(*video, record.get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, QVHistoryProgressTest,
                         testing::Values(ProgressCase{"half", 200, 100, 0.5F},
                                         ProgressCase{"no_record", 200, {}, 0},
                                         ProgressCase{"past_the_end", 200, 500, 1},
                                         ProgressCase{"zero_duration", 0, 0, 0},
                                         ProgressCase{"zero_duration_watched", 0, 30, 0},
                                         ProgressCase{"unknown_duration", {}, 30, 0},
                                         ProgressCase{"negative_position", 200, -20, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The foreground bar's width is the progress times the cell's width: a record at 25 of the video's
// 100 seconds gives a quarter of the cell.
TEST_F(QVDashboardDataSourceTest, TheProgressBarSpansItsShareOfTheCell) {
    auto history = makeHistory(1);
    show(makeDashboard(true), history);
    const auto strip = source_->finishWatchingDataSource()->collectionView();
    strip->layoutIfNeeded();
    const auto cell = std::static_pointer_cast<QVHistoryCollectionViewCell>(
        strip->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // No record: nothing watched.
    EXPECT_EQ(cell->progressForegroundWidthConstraint.lock()->constant(), 0);
    auto record = std::make_shared<QVUserHistoryRecord>();
    record->currentPosition = 25;
    cell->setupWithShowHistory(history->history[0], record, nullptr);
    EXPECT_FLOAT_EQ(cell->progressForegroundWidthConstraint.lock()->constant(),
                    0.25F * cell->frame().size.width);
    EXPECT_EQ(cell->titleLabel.lock()->text(), "Show of v0");
}

}  // namespace
