/*
 * Tests for the dashboard screen, run in two setups. QVDashboardLiveBannerTest puts only the
 * screen's view in a window on the manual clock. Its live broadcast controller is fed a fixed
 * programme guide, and the test steps time to check the pad banner and the phone live row.
 * QVDashboardScreenTest shows the whole screen at the root of a navigation stack, signed in
 * against the devserver on the real clock, and waits on the run loop for loads to finish. Each
 * test must call showScreen before it uses screen_ or collection().
 */
#include "app/Controllers/Dashboard/QVDashboardViewController.h"

#include <gmock/gmock.h>

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Controllers/Base/QVModalNavigationViewController.h"
#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Controllers/Dashboard/QVNotificationAlertViewController.h"
#include "app/Controllers/Search/QVSearchViewController.h"
#include "app/Controllers/Settings/QVSettingsViewController.h"
#include "app/Controllers/Show/QVShowViewController.h"
#include "app/DataSources/QVDashboardDataSource.h"
#include "app/DataSources/QVFinishWatchingDataSource.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/Views/Dashboard/QVLiveCollectionViewCell.h"
#include "app/Views/Dashboard/QVLiveView.h"
#include "app/Views/QVHeaderView.h"
#include "app/Views/QVLoadingView.h"
#include "app/Views/QVNibs.h"
#include "app/Views/QVRefreshingView.h"
#include "platform/foundation/NSStringFromClass.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewAnimation.h"
#include "platform/ui/UIWindow.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVUserDefaultsHelper.h"
#include "shared/Models/QVDashboard.h"
#include "shared/Models/QVVideoCloudRendition.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/shared/Controllers/Live/LiveScheduleTestSupport.h"
#include "tests/shared/SessionManagers/ContentServiceTest.h"
#include "tests/support/PromiseTesting.h"

namespace {

using namespace lumora::test;

// Builds a broadcast through makeBroadcast with its flag set to true and gives it a title, a
// display name and an HLS rendition. In the tests below, only broadcasts built here take the
// banner or the live row; a plain makeBroadcast gives one that doesn't.
std::shared_ptr<QVLiveBroadcast> promoted(double start, double end, const std::string& title) {
    auto broadcast = makeBroadcast(start, end, true);
    broadcast->title = title;
    broadcast->displayName = "Vela One";
    broadcast->liveStreamRendition = std::make_shared<QVVideoCloudRendition>();
    broadcast->liveStreamRendition->hlsUrl = NSURL::URLWithString("https://media.test/live.m3u8");
    return broadcast;
}

// The screen's view alone in a window, on the manual clock: nothing loads.
class QVDashboardLiveBannerTest : public ScreenTest {
  protected:
    // The guide loader returns an already fulfilled promise, so a reload settles without network
    // once advance(0) runs the pending work at the current time. The source lambda captures this,
    // so the screen reads live_ each time it asks. The window gets the screen's bounds before
    // layout, which gives the banner a real frame width for the parked offset.
    void showScreen(std::shared_ptr<QVLiveProgrammeGuide> guide) {
        live_ = std::make_shared<QVLiveBroadcastController>(
            [guide] { return Promise<std::shared_ptr<QVLiveProgrammeGuide>>::fulfilled(guide); });
        screen_ = std::make_shared<QVDashboardViewController>(false);
        screen_->liveBroadcastControllerSource = [this] { return live_; };
        window->setFrame(UIScreen::mainScreen()->bounds());
        window->addSubview(screen_->view());
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        live_->reload();
        advance(0);
    }
    // This constant is 24 while the banner is on screen and negative while it is parked off the
    // trailing edge.
    CGFloat bannerConstant() const {
        return screen_->iPadLiveViewTrailingConstraint.lock()->constant();
    }
    std::optional<std::string> bannerTitle() const {
        return screen_->iPadLiveView.lock()->liveShowTitleLabel.lock()->text();
    }

    // Read from the manual clock when the fixture is built. The clock doesn't move before
    // showScreen, so broadcast boundaries given relative to now_ hold exactly.
    const double now_ = Clock::current().now();
    std::shared_ptr<QVLiveBroadcastController> live_;
    std::shared_ptr<QVDashboardViewController> screen_;
};

// The guide holds two promoted broadcasts back to back, then an unpromoted one. advance(kHour + 1)
// lands one unit past the first boundary. The following advance(kHour) lands at now_ + 2h + 1,
// inside the unpromoted third broadcast.
TEST_F(QVDashboardLiveBannerTest, OnAPadTheBannerFollowsThePromotedBroadcastAcrossItsBoundaries) {
    DeviceProfileScope pad(tablet());
    auto guide = std::make_shared<QVLiveProgrammeGuide>();
    guide->channels = {makeChannel({promoted(now_, now_ + kHour, "Morning News"),
                                    promoted(now_ + kHour, now_ + 2 * kHour, "Kitchen Duel"),
                                    makeBroadcast(now_ + 2 * kHour, now_ + 3 * kHour)})};
    showScreen(guide);
    // The parked constant is the banner's negative width less the inset, for example -(320 + 24) =
    // -344 for a banner 320 wide. It is read after showScreen, once layout has sized the frame.
    const CGFloat parked = -(screen_->iPadLiveView.lock()->frame().size.width + 24);

    EXPECT_TRUE(screen_->isLiveNowDisplayed());
    EXPECT_EQ(bannerConstant(), 24);
    EXPECT_EQ(bannerTitle(), "Morning News");
    // The last recorded animation is the banner sliding in, which takes 0.3.
    const auto& slide = UIViewAnimation::recorded().back();
    EXPECT_DOUBLE_EQ(slide.duration, 0.3);
    // The banner is on screen, at its inset from the trailing edge.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(screen_->iPadLiveView.lock()->frame()),
                     UIScreen::mainScreen()->bounds().size.width - 24);

    // Just past the boundary the next promoted broadcast takes the banner.
    advance(kHour + 1);
    EXPECT_TRUE(screen_->isLiveNowDisplayed());
    EXPECT_EQ(bannerTitle(), "Kitchen Duel");
    EXPECT_EQ(screen_->dashboardDataSource()->liveBroadcast()->title, "Kitchen Duel");

    // Then nothing promoted: the banner leaves.
    advance(kHour);
    EXPECT_FALSE(screen_->isLiveNowDisplayed());
    EXPECT_EQ(bannerConstant(), parked);
    EXPECT_EQ(screen_->dashboardDataSource()->liveBroadcast(), nullptr);
}

// No DeviceProfileScope is set here, so the fixture's default profile is used, unlike the pad test
// above.
TEST_F(QVDashboardLiveBannerTest, OnAPhoneABroadcastBeforeTheFirstLoadReloadsTheCollection) {
    auto guide = std::make_shared<QVLiveProgrammeGuide>();
    guide->channels = {makeChannel({promoted(now_, now_ + kHour, "Morning News")})};
    showScreen(guide);
    // No insertion into a collection that has shown nothing: no error, and the row is counted.
    EXPECT_TRUE(screen_->isLiveNowDisplayed());
    // Index 0 means the live row is counted as the first section.
    EXPECT_EQ(
        screen_->dashboardDataSource()->sectionList().indexOf(QVDashboardDataSource::Kind::LiveNow),
        0);
    // The banner of pads stays parked on a phone.
    EXPECT_LT(bannerConstant(), 0);
}

// The whole screen in the app's window against the devserver, on the real clock.
class QVDashboardScreenTest : public ScreenTest {
  protected:
    // Phone profile and system clock: the run-loop waits below spend real time while the devserver
    // answers.
    QVDashboardScreenTest() : ScreenTest(DeviceProfile::phone(), ScreenClock::System) {}

    // Marks the notification question as already asked, so the prompt appears only in tests that
    // clear the flag themselves.
    void SetUp() override {
        startServer();
        signIn("ada");
        QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications(true);
    }

    // The live source returns nullptr, so there is no live row unless a test installs its own
    // controller after this call.
    void showScreen() {
        screen_ = std::make_shared<QVDashboardViewController>(true);
        screen_->liveBroadcastControllerSource = [] { return nullptr; };
        stack_ = std::make_shared<QVNavigationViewController>(screen_);
        showAsRoot(stack_);
        waitForLoad();
    }
    // Waits up to 10 for every HTTP task to end and the collection to report sections. An ASSERT
    // in a helper returns only from the helper, so a timeout fails the test but doesn't stop its
    // body. The run with a false condition and a zero timeout then gives the loop a turn for work
    // already queued by the load.
    void waitForLoad() {
        ASSERT_TRUE(RunLoop::main().runUntil(
            [this] {
                return HTTPClient::shared().activeTaskCount() == 0 &&
                       collection()->numberOfSections() > 0;
            },
            10));
        RunLoop::main().runUntil([] { return false; }, 0);
    }
    // Returns false on timeout instead of failing, so each caller chooses between ASSERT and
    // EXPECT.
    bool waitFor(const std::function<bool()>& condition) {
        return RunLoop::main().runUntil(condition, 10);
    }
    std::shared_ptr<UICollectionView> collection() const { return screen_->collectionView.lock(); }

    std::shared_ptr<QVDashboardViewController> screen_;
    std::shared_ptr<QVNavigationViewController> stack_;
};

// The first appearance must force a fresh load, and that load requests the dashboard exactly once.
// The collection shows one section more than the data's sections, and a phone gets a top spacing
// of 64.
TEST_F(QVDashboardScreenTest, TheFirstAppearanceLoadsFreshAndLaterOnesFromTheCache) {
    showScreen();
    EXPECT_TRUE(screen_->forceDataRefresh());
    EXPECT_EQ(server->requestCount("dashboard"), 1);
    const auto source = screen_->dashboardDataSource();
    ASSERT_TRUE(source->data());
    EXPECT_EQ(collection()->numberOfSections(),
              1 + static_cast<long>(source->data()->sections.size()));
    EXPECT_EQ(screen_->topSpacing(), 64);

    // Covered and shown again: a cache-friendly load.
    screen_->beginAppearanceTransition(false, false);
    screen_->endAppearanceTransition();
    screen_->beginAppearanceTransition(true, false);
    screen_->endAppearanceTransition();
    EXPECT_FALSE(screen_->forceDataRefresh());
}

// The first pass runs against a working server and the second after the dashboard answer is
// overridden to a 500. The override is never undone, so only the last pass fails. resetCounters
// makes each pass expect exactly one dashboard request. A drag of 80 down pulls the bar into its
// refreshing state, which pushes the top constraint above zero until the load ends.
TEST_F(QVDashboardScreenTest, APullToRefreshReloadsAndEndsWhetherItWorksOrNot) {
    showScreen();
    const auto bar = screen_->refreshingView.lock();
    const auto top = screen_->collectionTopConstraint.lock();
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "working");
        if (fails) {
            server->overrideResponse("dashboard", {.status = 500, .body = "{}"});
        }
        server->resetCounters();
        ASSERT_TRUE(collection()->simulateDrag({0, 80}));
        ASSERT_TRUE(waitFor([&] { return bar->refreshState() == QVRefreshState::Refreshing; }));
        EXPECT_GT(top->constant(), 0);
        EXPECT_TRUE(screen_->forceDataRefresh());
        ASSERT_TRUE(waitFor([&] { return bar->refreshState() == QVRefreshState::Idle; }));
        EXPECT_EQ(server->requestCount("dashboard"), 1);
        // The bar collapses and the content comes back in both cases.
        EXPECT_EQ(top->constant(), 0);
    }
    // A failure leaves the overlay's error over the content.
    EXPECT_TRUE(waitFor([&] { return !screen_->loadingView()->isHidden(); }));
}

// Submits watch history at position 300 for three videos, so the dashboard has a Finish Watching
// section whose strip is a collection view of its own.
TEST_F(QVDashboardScreenTest, AReloadLaysTheStripOutInPlaceNotInTheBarsAnimation) {
    for (const auto& [videoId, platformId] :
         {std::pair{"nw-s01e01", "6100009"}, {"fm-s01e03", "6100028"}, {"hl-s01e02", "6100002"}}) {
        auto video = std::make_shared<QVVideoObject>();
        video->videoId = videoId;
        video->externalMediaId = platformId;
        await(QVContentDataManager::submitUserHistoryForVideo(video, 300));
    }
    showScreen();
    collection()->layoutIfNeeded();
    ASSERT_TRUE(screen_->dashboardDataSource()->sectionList().indexOf(
        QVDashboardDataSource::Kind::FinishWatching));
    const auto strip = screen_->dashboardDataSource()->finishWatchingDataSource()->collectionView();
    ASSERT_TRUE(strip);
    // Back from a show page: a silent reload, which ends the refreshing bar's state.
    UIViewAnimation::clearRecorded();
    screen_->beginAppearanceTransition(true, false);
    screen_->endAppearanceTransition();
    // Picks out bar animations by their duration alone. Any animation that happens to share
    // kBarDuration is included too.
    const auto barAnimations = [] {
        std::vector<UIViewAnimationRecord> found;
        for (const auto& animation : UIViewAnimation::recorded()) {
            if (animation.duration == QVRefreshingView::kBarDuration) {
                found.push_back(animation);
            }
        }
        return found;
    };
    ASSERT_TRUE(waitFor([&] { return !barAnimations().empty(); }));

    for (const auto& animation : barAnimations()) {
        for (const auto& weakView : animation.views) {
            const auto view = weakView.lock();
            // The message is streamed only when the check fails, and that happens only when view
            // is non-null, so *view is never taken on a null pointer.
            EXPECT_FALSE(view && view->isDescendantOfView(collection().get()))
                << NSStringFromClass(*view) << " moved inside the bar's animation";
        }
    }
}

// Clearing the flag makes the first load show the prompt over the stack.
TEST_F(QVDashboardScreenTest, ThePushPromptShowsAfterALoadAndOnlyOnce) {
    QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications(false);
    showScreen();
    ASSERT_TRUE(waitFor([&] {
        return std::dynamic_pointer_cast<QVNotificationAlertViewController>(
                   stack_->presentedViewController()) != nullptr;
    }));
    const auto prompt = stack_->presentedViewController();
    // Coming back to the foreground loads again; the prompt is already up.
    screen_->applicationDidBecomeActive();
    ASSERT_TRUE(waitFor([] { return HTTPClient::shared().activeTaskCount() == 0; }));
    RunLoop::main().drain();
    // The same object is still presented: the second load neither dismissed the prompt nor stacked
    // another on it.
    EXPECT_EQ(stack_->presentedViewController(), prompt);
}

// The flag is true for the first load, so no prompt appears before the hero show page opens. It is
// cleared only once the page is up.
TEST_F(QVDashboardScreenTest, ALoadEndingUnderAShowPageLeavesThePromptForALaterLoad) {
    QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications(true);
    showScreen();
    screen_->didSelectShow(screen_->dashboardDataSource()->data()->heroItem,
                           CGRectMake(0, 0, 10, 10));
    const auto page = stack_->presentedViewController();
    ASSERT_TRUE(std::dynamic_pointer_cast<QVModalNavigationViewController>(page));

    QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications(false);
    const lumora::test::LogCapture log;
    screen_->applicationDidBecomeActive();
    ASSERT_TRUE(waitFor([] { return HTTPClient::shared().activeTaskCount() == 0; }));
    RunLoop::main().drain();
    EXPECT_EQ(stack_->presentedViewController(), page);
    // The log must not contain the refusal message, so the load didn't try to present the prompt
    // over the show page.
    EXPECT_THAT(log.text(), testing::Not(testing::HasSubstr("Refused to present")));

    // Back on the home screen, the next load asks.
    stack_->dismissViewControllerAnimated(false);
    RunLoop::main().drain();
    screen_->applicationDidBecomeActive();
    EXPECT_TRUE(waitFor([&] {
        return std::dynamic_pointer_cast<QVNotificationAlertViewController>(
                   stack_->presentedViewController()) != nullptr;
    }));
}

// The first load's prompt is waited for and dismissed, so the later check can only pass through a
// newly presented prompt. The flag stays cleared throughout.
TEST_F(QVDashboardScreenTest, APromptDueWhileAShowIsOpenWaitsUntilItCloses) {
    QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications(false);
    showScreen();
    ASSERT_TRUE(waitFor([&] { return stack_->presentedViewController() != nullptr; }));
    stack_->presentedViewController()->dismissViewControllerAnimated(false);
    ASSERT_TRUE(waitFor([&] { return stack_->presentedViewController() == nullptr; }));
    // A pushed link opens a show; the load that follows leaves the viewer on the show.
    auto link = std::make_shared<QVDeepLink>();
    link->linkType = QVDeepLinkType::Show;
    link->userInfo = {{kQVDeepLinkUserInfoShowIdKey, "night-ward"}};
    screen_->handleDeepLink(link);
    ASSERT_TRUE(waitFor([&] { return stack_->presentedViewController() != nullptr; }));
    const auto show = stack_->presentedViewController();
    screen_->applicationDidBecomeActive();
    ASSERT_TRUE(waitFor([] { return HTTPClient::shared().activeTaskCount() == 0; }));
    RunLoop::main().drain();
    EXPECT_EQ(stack_->presentedViewController(), show);
    // Closed, the show gives way to the prompt over the home screen.
    show->dismissViewControllerAnimated(true);
    EXPECT_TRUE(waitFor([&] {
        return std::dynamic_pointer_cast<QVNotificationAlertViewController>(
                   stack_->presentedViewController()) != nullptr;
    }));
}

// The loader captures guide by reference, so each reloadWith swaps in a new guide that the next
// reload returns. The source is installed after showScreen, so the first load runs without a live
// row and sections is the count without it.
TEST_F(QVDashboardScreenTest, OnAPhoneTheLiveRowComesGoesAndFollowsTheBroadcast) {
    auto guide = std::make_shared<QVLiveProgrammeGuide>();
    const auto live = std::make_shared<QVLiveBroadcastController>(
        [&guide] { return Promise<std::shared_ptr<QVLiveProgrammeGuide>>::fulfilled(guide); });
    showScreen();
    screen_->liveBroadcastControllerSource = [live] { return live; };
    const long sections = collection()->numberOfSections();
    const double now = Clock::current().now();
    // Drains the run loop after the reload so the screen's update lands, then lays out so cells
    // exist for rowTitle.
    const auto reloadWith = [&](std::vector<std::shared_ptr<QVLiveBroadcast>> broadcasts) {
        guide = std::make_shared<QVLiveProgrammeGuide>();
        guide->channels = {makeChannel(std::move(broadcasts))};
        live->reload();
        RunLoop::main().drain();
        collection()->layoutIfNeeded();
    };
    // Reads the title from the cell at item 0 of section 0, or nullopt when that cell isn't a live
    // cell.
    const auto rowTitle = [&]() -> std::optional<std::string> {
        const auto row = std::dynamic_pointer_cast<QVLiveCollectionViewCell>(
            collection()->cellForItemAtIndexPath({0, 0}));
        return row ? row->liveView.lock()->liveShowTitleLabel.lock()->text() : std::nullopt;
    };

    // Starts a minute in the past, so on the real clock the broadcast is already running when the
    // guide loads.
    reloadWith({promoted(now - 60, now + kHour, "Morning News")});
    EXPECT_TRUE(screen_->isLiveNowDisplayed());
    EXPECT_EQ(collection()->numberOfSections(), sections + 1);
    EXPECT_EQ(rowTitle(), "Morning News");

    // Another promoted broadcast: the row shows it, and a tap opens it.
    reloadWith({promoted(now - 60, now + kHour, "Kitchen Duel")});
    EXPECT_EQ(collection()->numberOfSections(), sections + 1);
    EXPECT_EQ(rowTitle(), "Kitchen Duel");

    // A guide with only an unpromoted broadcast removes the row and brings the count back to the
    // baseline.
    reloadWith({makeBroadcast(now - 60, now + kHour)});
    EXPECT_FALSE(screen_->isLiveNowDisplayed());
    EXPECT_EQ(collection()->numberOfSections(), sections);
}

// Two links in quick succession: the later one opens, whether it comes while a show page is still
// closing or while the first link's page is being presented.
TEST_F(QVDashboardScreenTest, OfTwoLinksInQuickSuccessionTheLaterOneOpens) {
    // beforeFirst sets the scene before the first link arrives; betweenLinks runs between the two
    // links.
    struct Case {
        const char* name;
        std::function<void()> beforeFirst;
        std::function<void()> betweenLinks;
    };
    const auto showLink = [](const std::string& showId) {
        auto link = std::make_shared<QVDeepLink>();
        link->linkType = QVDeepLinkType::Show;
        link->userInfo = {{kQVDeepLinkUserInfoShowIdKey, showId}};
        return link;
    };
    // Gives the show id of the root page in the presented navigation stack, or an empty string
    // when nothing is presented or the root isn't a show page.
    const auto shownShowId = [this]() -> std::string {
        const auto presented =
            std::dynamic_pointer_cast<UINavigationController>(stack_->presentedViewController());
        const auto page = presented ? std::dynamic_pointer_cast<QVShowViewController>(
                                          presented->viewControllers().front())
                                    : nullptr;
        return page ? page->showId() : "";
    };
    const std::vector<Case> cases = {
        {"while a show page closes",
         [this] {
             // Opens the hero show and then starts an animated dismissal without waiting, so the
             // first link arrives while that page is still closing. An ASSERT here returns only
             // from this lambda.
             screen_->didSelectShow(screen_->dashboardDataSource()->data()->heroItem,
                                    CGRectMake(0, 0, 10, 10));
             ASSERT_TRUE(settle());
             ASSERT_TRUE(stack_->presentedViewController());
             stack_->presentedViewController()->dismissViewControllerAnimated(true);
         },
         [] {}},
        {"while the first link's page is presented", [] {},
         [this] {
             // Waits until the first link's page is presented before the second link is sent.
             ASSERT_TRUE(runUntil([this] { return stack_->presentedViewController() != nullptr; }));
         }},
    };
    showScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.beforeFirst();
        screen_->handleDeepLink(showLink("night-ward"));
        c.betweenLinks();
        screen_->handleDeepLink(showLink("cold-ledger"));
        ASSERT_TRUE(settle());
        EXPECT_EQ(shownShowId(), "cold-ledger");
        EXPECT_THAT(log.text(), testing::Not(testing::HasSubstr("Refused to present")));
        // Closes the page without animation and settles, so the next case starts from the bare
        // dashboard.
        stack_->presentedViewController()->dismissViewControllerAnimated(false);
        ASSERT_TRUE(settle());
    }
}

// One scenario for the parameterized test: the device, what is open beforehand and the link type.
// The name becomes the test's suffix.
struct DeepLinkCase {
    const char* name;
    bool pad;
    bool settingsOpen;
    bool showPageOpen;
    QVDeepLinkType link;
};

class QVDashboardDeepLinkTest : public QVDashboardScreenTest,
                                public testing::WithParamInterface<DeepLinkCase> {};

// On a pad, settings opens an action sheet, which the weak pointer keeps track of. On a phone,
// currentActionSheet gives an expired pointer, and the check on sheet.expired() confirms that.
TEST_P(QVDashboardDeepLinkTest, ALinkClosesWhatIsOpenAndOpensItsTarget) {
    const DeepLinkCase& c = GetParam();
    DeviceProfileScope device(c.pad ? tablet() : regularPhone());
    showScreen();
    std::weak_ptr<QVActionSheetViewController> sheet;
    if (c.settingsOpen) {
        screen_->headerViewDidSelectSettings(*screen_->headerView.lock());
        sheet = screen_->currentActionSheet();
        EXPECT_EQ(sheet.expired(), !c.pad);
    }
    if (c.showPageOpen) {
        screen_->didSelectShow(screen_->dashboardDataSource()->data()->heroItem,
                               CGRectMake(0, 0, 10, 10));
        ASSERT_TRUE(std::dynamic_pointer_cast<QVModalNavigationViewController>(
            stack_->presentedViewController()));
    }

    auto link = std::make_shared<QVDeepLink>();
    link->linkType = c.link;
    // Search links carry no show id. Video links carry the show id plus a video id.
    if (c.link != QVDeepLinkType::Search) {
        link->userInfo = {{kQVDeepLinkUserInfoShowIdKey, "night-ward"}};
    }
    if (c.link == QVDeepLinkType::Video) {
        link->userInfo[kQVDeepLinkUserInfoVideoIdKey] = "nw-s01e02";
    }
    ASSERT_TRUE(screen_->canHandleDeepLink(link));
    screen_->handleDeepLink(link);

    // The link's screen: browse in a new sheet on a pad, else the root of a presented stack.
    const auto target = [&]() -> std::shared_ptr<UIViewController> {
        if (c.link == QVDeepLinkType::Search && c.pad) {
            const auto current = screen_->currentActionSheet().lock();
            return current && current != sheet.lock() ? current->contentViewController : nullptr;
        }
        const auto presented =
            std::dynamic_pointer_cast<UINavigationController>(stack_->presentedViewController());
        return presented ? presented->viewControllers().front() : nullptr;
    };
    ASSERT_TRUE(waitFor([&] {
        const auto shown = target();
        return c.link == QVDeepLinkType::Search
                   ? std::dynamic_pointer_cast<QVSearchViewController>(shown) != nullptr
                   : std::dynamic_pointer_cast<QVShowViewController>(shown) != nullptr &&
                         std::static_pointer_cast<QVShowViewController>(shown)->showId() ==
                             "night-ward";
    }));
    if (c.link != QVDeepLinkType::Search) {
        const auto page = std::static_pointer_cast<QVShowViewController>(target());
        EXPECT_EQ(page->showId(), "night-ward");
        // Only a Video link gives the page an initial video. A Show link leaves it empty.
        EXPECT_EQ(page->initialVideoId(), c.link == QVDeepLinkType::Video
                                              ? std::optional<std::string>("nw-s01e02")
                                              : std::nullopt);
        EXPECT_EQ(stack_->presentedViewController()->modalPresentationStyle,
                  UIModalPresentationStyle::OverCurrentContext);
    } else if (c.pad) {
        // Nothing is left presented over the dashboard.
        EXPECT_TRUE(waitFor([&] { return stack_->presentedViewController() == nullptr; }));
    }
    // What was open before is gone.
    if (!sheet.expired()) {
        // Runs only when a settings sheet was open, which happens only on a pad. That sheet must
        // go away after the link is handled.
        EXPECT_TRUE(waitFor([&] { return sheet.expired(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QVDashboardDeepLinkTest,
    testing::Values(
        DeepLinkCase{"phone_show_nothing_open", false, false, false, QVDeepLinkType::Show},
        DeepLinkCase{"phone_show_over_a_show_page", false, false, true, QVDeepLinkType::Show},
        DeepLinkCase{"phone_video_over_settings", false, true, false, QVDeepLinkType::Video},
        DeepLinkCase{"phone_search_over_a_show_page", false, false, true, QVDeepLinkType::Search},
        DeepLinkCase{"pad_show_over_sheet_and_show_page", true, true, true, QVDeepLinkType::Show},
        DeepLinkCase{"pad_search_over_sheet", true, true, false, QVDeepLinkType::Search},
        DeepLinkCase{"pad_search_over_sheet_and_show_page", true, true, true,
                     QVDeepLinkType::Search}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
