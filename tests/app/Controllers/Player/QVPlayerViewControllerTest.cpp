/*
 * Behaviour tests of the player screen against the devserver's streams. Each test drives time
 * through advance, playUntil and finishTransfers, then reads the controller's state, its views and
 * the server's request log. The fixture signs a viewer in and sets the window to a 568 by 320
 * landscape frame. open builds a request and puts a new controller at the root, replacing any
 * earlier one. Reports are counted as user/history requests on the server; analytics go to the
 * devserver's collectors through collectAnalytics and are read back through collected.
 */
#include "app/Controllers/Player/QVPlayerViewController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "app/Views/QVNibs.h"
#include "platform/analytics/AudienceTracker.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/analytics/ProductAnalytics.h"
#include "platform/foundation/UIApplicationNotifications.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayerItem.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/playerlibrary/PLPlaybackManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "services/devserver/MediaRoutes.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/SessionManagers/QVContentSessionManager.h"
#include "shared/SessionManagers/QVSessionState.h"
#include "tests/app/Controllers/Player/TestEpisode.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {
namespace {

// The player against the devserver's real streams on the manual clock, signed in so that watch
// positions land in the viewer's history. hl-s01e01: 2640 s with cue points at 0, 818 and 1690;
// a pre-roll of 10 s + 6 s and mid-rolls of 10 s + 6 s + 8 s.
class QVPlayerViewControllerTest : public ScreenTest {
  protected:
    QVPlayerViewControllerTest() {
        startMedia();
        signIn("viewer-1");
        window->setFrame({{0, 0}, {568, 320}});
    }
    ~QVPlayerViewControllerTest() override {
        // The player is released before the shared application is reset.
        player.reset();
        UIApplication::resetSharedApplication();
    }

    void open(std::shared_ptr<QVVideoObject> video, std::optional<double> resumeTime,
              bool waitForRequests = true) {
        auto request = std::make_shared<QVVideoRequest>();
        request->video = std::move(video);
        // A later call replaces both the held controller and the window's root, which lets a test
        // reopen the player in a loop.
        player = std::make_shared<QVPlayerViewController>(request, resumeTime);
        window->setRootViewController(player);
        window->makeKeyAndVisible();
        if (waitForRequests) {
            finishTransfers();
        }
    }

    // Plays until `done` holds, for at most `seconds`.
    bool playUntil(const std::function<bool()>& done, double seconds) {
        // Steps of 0.1 s, with the condition checked before each one; seconds = 5 allows at most
        // 50 steps.
        for (double passed = 0; passed < seconds && !done(); passed += 0.1) {
            advance(0.1);
        }
        // The condition is checked once more, so a condition met by the final step still counts.
        return done();
    }

    // The app's analytics go to the devserver's collector, with the detailed video events on.
    void collectAnalytics() {
        // Both collectors are on the devserver's own port at 127.0.0.1.
        const std::string root = "https://127.0.0.1:" + std::to_string(server->port());
        EventPipeline::setupWithConfiguration(EventPipelineConfiguration::configurationWithWriteKey(
            "pipeline-key", NSURL::URLWithString(root + "/collect/pipeline")));
        AudienceTracker::trackerWithConfigId("audience-config",
                                             NSURL::URLWithString(root + "/collect/audience"));
        auto appParams = std::make_shared<QVAppParams>();
        appParams->analyticsConfiguration = std::make_shared<QVAnalyticsConfiguration>();
        // Detailed video tracking must be on for the per-video events that the analytics tests
        // read.
        appParams->analyticsConfiguration->detailedVideoTracking = true;
        QVAppParamsHelper::sharedInstance()->setAppParams(appParams);
    }

    // What reached the collector of `kind`: each event's name, page or page-change name.
    std::vector<nlohmann::json> collected(devserver::AnalyticsCollector::Kind kind) {
        // Both queues are flushed and the uploads finished before the server is read; otherwise
        // events still queued would be missed.
        EventPipeline::sharedPipeline()->flush();
        AudienceTracker::sharedTracker()->flush();
        finishTransfers();
        return server->analytics().events(kind);
    }

    static std::vector<nlohmann::json> named(const std::vector<nlohmann::json>& events,
                                             const std::string& key, const std::string& name) {
        std::vector<nlohmann::json> found;
        for (const auto& event : events) {
            // An event without the key compares as an empty string, so it never matches a
            // non-empty name.
            if (event.value(key, std::string()) == name) {
                found.push_back(event);
            }
        }
        return found;
    }

    // A running total for the whole server, so tests compare it with a count taken beforehand.
    int reports() const { return server->requestCount("user/history"); }

    long requestsEndingWith(const std::string& end) const {
        const auto requests = server->recentRequests();
        // Matches on the end of the path only, so anything before that suffix is allowed.
        return std::count_if(requests.begin(), requests.end(),
                             [&](const auto& request) { return request.path.ends_with(end); });
    }

    std::shared_ptr<QVPlayerViewController> player;
};

TEST_F(QVPlayerViewControllerTest, ThePreRollPlaysThenTheStoredPositionResumes) {
    // Resume position 95 s with a pre-roll: the resume is held until the adverts end.
    open(testEpisode(*this, {.adverts = true}), 95);
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::Once);
    EXPECT_EQ(player->currentState(), QVPlayerContentState::Ad);
    EXPECT_TRUE(player->suppressPlaystateUpdates());
    EXPECT_FALSE(player->progressSlider->isEnabled());
    EXPECT_FALSE(player->canSeek());
    ASSERT_TRUE(player->pendingResume());
    EXPECT_EQ(player->pendingResume()->position, 95);

    // 16.2 s covers the 10 s and 6 s pre-roll adverts with a little to spare.
    advance(16.2);
    EXPECT_EQ(player->currentState(), QVPlayerContentState::Content);
    EXPECT_FALSE(player->suppressPlaystateUpdates());
    EXPECT_FALSE(player->pendingResume());
    advance(1);
    // One second after resuming at 95 gives about 96.
    EXPECT_NEAR(player->videoElapsedTime(), 96, 0.6);
    EXPECT_FALSE(player->shouldSendMediaBeginEvent());
}

TEST_F(QVPlayerViewControllerTest, ClosingDuringThePreRollReportsNothing) {
    open(testEpisode(*this, {.adverts = true}), std::nullopt);
    // Three seconds is still inside the 16 s pre-roll.
    advance(3);
    player->exitFullscreenAction();
    finishTransfers();
    // No history request at all: nothing is reported for a play that never reached the content.
    EXPECT_EQ(reports(), 0);
    EXPECT_FALSE(UIApplication::sharedApplication().idleTimerDisabled);
}

TEST_F(QVPlayerViewControllerTest, TheSecondAdvertOfAMidRollCountsTwoOfThree) {
    open(testEpisode(*this, {.adverts = true}), std::nullopt);
    // 16.2 s passes the pre-roll; the scrub to 816 lands 2 s before the mid-roll at 818.
    advance(16.2);
    player->scrubToTime(816, false);
    finishTransfers();
    // 12.2 s is 2 s of content up to 818, then the 10 s first advert, then 0.2 s into the second,
    // so the label reads Ad 2 of 3.
    advance(12.2);
    EXPECT_EQ(player->currentState(), QVPlayerContentState::Ad);
    // The session's second break, the one after the pre-roll, is identified as midroll1.
    EXPECT_EQ(player->adPodIdentifier(
                  player->playbackController()->currentSession()->breaks()[1].sequence),
              "midroll1");
    EXPECT_EQ(player->adCountLabel->text(), "Ad 2 of 3");
    EXPECT_FALSE(player->adCountLabel->isHidden());
    EXPECT_TRUE(player->progressSlider->isHidden());
    // Reports go on during a mid-roll; seeks are refused.
    EXPECT_FALSE(player->suppressPlaystateUpdates());
    EXPECT_FALSE(player->canSeek());
}

TEST_F(QVPlayerViewControllerTest, ReportsWaitForTheFirstSecondOfThePlainStream) {
    const struct {
        double played;
        int reports;
    } cases[] = {{0.5, 0}, {1.1, 1}};
    for (const auto& test : cases) {
        // Each case reopens the player and counts reports from its own starting point.
        open(testEpisode(*this), std::nullopt);
        EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::VideoCloud);
        const int before = reports();
        advance(test.played);
        player->exitFullscreenAction();
        finishTransfers();
        EXPECT_EQ(reports() - before, test.reports) << test.played;
    }
}

TEST_F(QVPlayerViewControllerTest, TheNetworkGoingAndComingBackShowsTheErrorThenResumes) {
    open(testEpisode(*this), std::nullopt);
    advance(5);
    auto& network = NetworkReachabilityManager::sharedManager();
    network.startMonitoring();
    finishTransfers();
    // Losing the network shows the playback panel and stops the player.
    network.setStatus(NetworkReachabilityStatus::NotReachable);
    finishTransfers();
    EXPECT_EQ(player->errorState(), QVPlayerErrorState::Playback);
    EXPECT_FALSE(player->errorView->isHidden());
    EXPECT_EQ(player->currentPlayer()->rate(), 0);

    // Kept to show that the retry builds a new ring rather than reusing this one.
    const auto firstRing = player->initialLoadingView;
    network.setStatus(NetworkReachabilityStatus::ReachableViaWiFi);
    // 0.4 s for the panel to fade out after the network returns.
    advance(0.4);
    finishTransfers();
    EXPECT_EQ(player->errorView->alpha(), 0);
    // The retry starts the stream anew, with a ring of its own.
    ASSERT_NE(player->initialLoadingView, nullptr);
    EXPECT_NE(player->initialLoadingView, firstRing);
    EXPECT_FALSE(player->initialLoadingView->isHidden());
    advance(2);
    // Playback carries on near where it stopped at 5 s rather than starting from 0: about 6,
    // within 1.1.
    EXPECT_NEAR(player->videoElapsedTime(), 6, 1.1);
}

TEST_F(QVPlayerViewControllerTest, AVideoWithoutAPlayableRenditionShowsThePlaybackError) {
    auto video = testEpisode(*this);
    // With no renditions at all there is nothing to play, so the state is None and the panel shows
    // at once.
    video->videoRenditions = nullptr;
    open(video, std::nullopt);
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::None);
    EXPECT_EQ(player->errorState(), QVPlayerErrorState::Playback);
    EXPECT_FALSE(player->progressSlider->isEnabled());
    // The failure ends the start: no ring or spinner runs on behind the panel.
    EXPECT_EQ(player->initialLoadingView, nullptr);
    EXPECT_TRUE(player->bufferingView->isHidden());
    EXPECT_FALSE(player->loadingAnimationView->hasStarted);
}

// Under the playback panel nothing can play: Play, the skips, the slider and its times go, close
// and the route buttons stay; a retry that plays brings them back.
TEST_F(QVPlayerViewControllerTest, ThePlaybackPanelLeavesOnlyTheControlsThatCanAct) {
    // The controls that only make sense while something can play.
    const auto transportControls = [&] {
        return std::vector<std::shared_ptr<UIView>>{
            player->playPauseButton, player->rewindButton,     player->fastForwardButton,
            player->progressSlider,  player->elapsedTimeLabel, player->durationLabel};
    };
    // Checks the panel case: every transport control hidden, close, AirPlay and both bars shown,
    // and the bar fully opaque.
    const auto expectPanelControls = [&](const char* name) {
        ASSERT_EQ(player->errorState(), QVPlayerErrorState::Playback) << name;
        for (const auto& control : transportControls()) {
            EXPECT_TRUE(control->isHidden()) << name << " " << control->accessibilityIdentifier;
        }
        for (const auto& control : std::vector<std::shared_ptr<UIView>>{
                 player->exitFullscreenButton, player->airplayContainerView,
                 player->videoControlsView, player->bottomContainerBar}) {
            EXPECT_FALSE(control->isHidden()) << name << " " << control->accessibilityIdentifier;
        }
        EXPECT_EQ(player->bottomContainerBar->alpha(), 1) << name;
    };

    auto noRendition = testEpisode(*this);
    noRendition->videoRenditions = nullptr;
    open(noRendition, std::nullopt);
    expectPanelControls("no rendition");
    // The first player is released and removed before the second case opens.
    player.reset();
    window->setRootViewController(nullptr);

    auto& network = NetworkReachabilityManager::sharedManager();
    network.startMonitoring();
    finishTransfers();
    // The network is down before the player opens: the second way into the panel.
    network.setStatus(NetworkReachabilityStatus::NotReachable);
    finishTransfers();
    open(testEpisode(*this), std::nullopt);
    expectPanelControls("network off");

    network.setStatus(NetworkReachabilityStatus::ReachableViaWiFi);
    finishTransfers();
    // Two seconds after the network returns, the player is playing and the error state is cleared.
    advance(2);
    ASSERT_GT(player->currentPlayer()->rate(), 0);
    EXPECT_EQ(player->errorState(), QVPlayerErrorState::None);
    for (const auto& control : transportControls()) {
        EXPECT_FALSE(control->isHidden()) << control->accessibilityIdentifier;
    }
}

// However the restart after a retry fails, the panel and the close button stay in reach.
TEST_F(QVPlayerViewControllerTest, ARetryThatFailsAgainKeepsThePanelAndTheControls) {
    const struct {
        const char* name;
        std::function<void(QVVideoObject&)> breakVideo;
    } cases[] = {
        {"no rendition", [](QVVideoObject& video) { video.videoRenditions = nullptr; }},
        {"first segment fails",
         [this](QVVideoObject&) {
             server->media().faults().set("hl-s01e01", {.failingSegment = 0});
         }},
    };
    for (const auto& test : cases) {
        auto video = testEpisode(*this);
        test.breakVideo(*video);
        open(video, std::nullopt);
        advance(0.5);
        ASSERT_EQ(player->errorState(), QVPlayerErrorState::Playback) << test.name;
        // A tap on the panel asks for a retry; 2 s later the retry has failed again.
        player->errorMessageAction();
        advance(2);
        EXPECT_EQ(player->errorState(), QVPlayerErrorState::Playback) << test.name;
        EXPECT_EQ(player->errorView->alpha(), 1) << test.name;
        EXPECT_EQ(player->bottomContainerBar->alpha(), 1) << test.name;
        EXPECT_FALSE(player->exitFullscreenButton->isHidden()) << test.name;
        player.reset();
        window->setRootViewController(nullptr);
        server->media().faults().clear();
    }
}

TEST_F(QVPlayerViewControllerTest, AStreamThatFailsBeforeItIsReadyShowsThePanelAndRetriesBehindIt) {
    server->media().faults().set("hl-s01e01", {.failingSegment = 0});
    // How often the stream's master playlist has been requested so far.
    const auto masters = [&] { return requestsEndingWith("/vod/hl-s01e01/master.m3u8"); };
    open(testEpisode(*this), std::nullopt);
    const auto failed = [&] { return player->errorState() == QVPlayerErrorState::Playback; };
    // Up to 5 s for the failure to show.
    ASSERT_TRUE(playUntil(failed, 5));
    EXPECT_EQ(player->errorView->alpha(), 1);
    EXPECT_EQ(player->bottomContainerBar->alpha(), 1);
    EXPECT_EQ(player->initialLoadingView, nullptr);

    // The automatic retries go on, quietly: the panel stays and no ring starts.
    const auto before = masters();
    // Four seconds is enough for at least one automatic retry to fetch the master playlist again.
    advance(4);
    EXPECT_GT(masters(), before);
    EXPECT_EQ(player->errorView->alpha(), 1);
    EXPECT_EQ(player->initialLoadingView, nullptr);
    EXPECT_TRUE(player->bufferingView->isHidden());

    // Once the stream can be had, the next retry plays it and the panel goes.
    server->media().faults().clear();
    const auto playing = [&] {
        return player->currentPlayer() && player->currentPlayer()->rate() > 0;
    };
    // Up to 10 s for the next retry to start playing once the faults are cleared.
    ASSERT_TRUE(playUntil(playing, 10));
    advance(0.5);
    EXPECT_EQ(player->errorState(), QVPlayerErrorState::None);
    EXPECT_EQ(player->errorView->alpha(), 0);
}

TEST_F(QVPlayerViewControllerTest, EachErrorStateShowsItsMessageAndIcon) {
    open(testEpisode(*this), std::nullopt);
    const struct {
        QVPlayerErrorState state;
        std::string icon;
        // The geoblocked icon is drawn at 0.6 alpha; the other two are fully opaque.
        float iconAlpha;
    } cases[] = {{QVPlayerErrorState::Geoblocked, "ic_geoblocked", 0.6f},
                 {QVPlayerErrorState::Playback, "ic_playback_error", 1},
                 {QVPlayerErrorState::CannotCast, "ic_player_exclamation", 1}};
    for (const auto& test : cases) {
        // Each state is set directly on the same player, one after another.
        player->setErrorState(test.state);
        EXPECT_FALSE(player->errorView->isHidden());
        EXPECT_EQ(player->errorView->alpha(), 1);
        EXPECT_FALSE(player->errorMessageLabel->text().value_or("").empty());
        ASSERT_NE(player->errorIconView->image(), nullptr);
        EXPECT_EQ(player->errorIconView->image()->name(), test.icon);
        EXPECT_FLOAT_EQ(player->errorIconView->alpha(), test.iconAlpha);
        EXPECT_FALSE(player->progressSlider->isEnabled());
    }
    player->setErrorState(QVPlayerErrorState::None);
    EXPECT_TRUE(player->errorView->isHidden());
}

TEST_F(QVPlayerViewControllerTest, SkipsStayInsideTheVideo) {
    open(testEpisode(*this), std::nullopt);
    advance(3);
    // Rewinding 3 s in lands at 0 and no earlier.
    player->rewindAction();
    finishTransfers();
    EXPECT_NEAR(player->currentPlayer()->currentTime().seconds(), 0, 0.11);
    // A duration that is not a number leaves the known one.
    const auto controller = PLPlaybackManager::sharedManager().createPlaybackController(
        PLPlaybackManager::sharedManager().createAdInsertionSessionProvider());
    player->session()->playbackControllerDidChangeDuration(*controller, nullptr, NAN);
    EXPECT_EQ(player->videoDuration(), 2640);
}

// Two seeks back to back: the first is overtaken and completes unfinished; only the second's
// completion ends the seek and plays, on the device's player and through the ad plugin alike.
TEST_F(QVPlayerViewControllerTest, AnOvertakenSeekLeavesTheSeekToTheLastOne) {
    // Runs once on the plain stream and once with adverts, where playback goes through the ad
    // plugin.
    for (const bool adverts : {false, true}) {
        // The segment at 200 s comes a second late (real time), so the second seek is still out
        // when the first one's completion runs.
        server->media().faults().set("hl-s01e01", {.stalledSegment = 100, .stallSeconds = 1});
        open(testEpisode(*this, {.adverts = adverts}), std::nullopt);
        // 17 s clears the 16 s pre-roll; without adverts, 3 s is enough.
        advance(adverts ? 17 : 3);
        ASSERT_TRUE(player->canSeek()) << adverts;
        // Paused first, so a positive rate later can only come from the seek's completion.
        player->pause();
        RunLoop::main().drain();
        ASSERT_EQ(player->currentPlayer()->rate(), 0) << adverts;

        // Two scrubs with no wait between them; the first is overtaken.
        player->scrubToTime(100, false);
        player->scrubToTime(200, false);
        // Draining runs the queued work but finishes no transfers, so the second seek is still
        // out.
        RunLoop::main().drain();
        EXPECT_TRUE(player->seekInProgress()) << adverts;
        EXPECT_FALSE(player->progressSlider->isEnabled()) << adverts;
        EXPECT_EQ(player->currentPlayer()->rate(), 0) << adverts;

        // Finishing the transfers delivers the late segment and ends the second seek, which then
        // plays.
        finishTransfers();
        EXPECT_FALSE(player->seekInProgress()) << adverts;
        EXPECT_GT(player->currentPlayer()->rate(), 0) << adverts;
        advance(1);
        // One second after landing at 200 s.
        EXPECT_NEAR(player->videoElapsedTime(), 201, 1.1) << adverts;
        player.reset();
        window->setRootViewController(nullptr);
        server->media().faults().clear();
    }
}

// The progress observer goes with the stream it watches: closing leaves the player without one.
TEST_F(QVPlayerViewControllerTest, ClosingRemovesTheProgressObserverFromItsPlayer) {
    open(testEpisode(*this), std::nullopt);
    advance(1);
    const auto stream = player->currentPlayer();
    ASSERT_NE(stream, nullptr);
    // One observer while playing, and none on the same player object after closing.
    EXPECT_EQ(stream->timeObserverCount(), 1u);
    player->exitFullscreenAction();
    finishTransfers();
    EXPECT_EQ(player->currentPlayer(), nullptr);
    EXPECT_EQ(stream->timeObserverCount(), 0u);
}

TEST_F(QVPlayerViewControllerTest, BackgroundReportsAndEndsItsTaskOnce) {
    open(testEpisode(*this), std::nullopt);
    advance(3);
    const int before = reports();
    NSNotificationCenter::defaultCenter().postNotificationName(
        UIApplicationDidEnterBackgroundNotification);
    finishTransfers();
    EXPECT_EQ(reports() - before, 1);
    EXPECT_EQ(UIApplication::sharedApplication().openBackgroundTaskCount(), 0u);
    EXPECT_EQ(player->currentPlayer()->rate(), 0);
}

TEST_F(QVPlayerViewControllerTest, TheHostResumesFromTheWatchRecordAndSwapsPlayers) {
    int closed = 0;
    // The close callback counts its calls; each new-video notification posted below calls it,
    // whatever object the notification carries.
    const auto host = std::make_shared<QVVideoPlayerViewController>(
        testEpisode(*this), [&](const std::shared_ptr<QVVideoObject>&) { ++closed; });
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    finishTransfers();
    const auto first = host->playerController();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->pendingResume());

    auto next = std::make_shared<QVVideoRequest>();
    next->video = testEpisode(*this);
    // A show id on the second request, to be carried over to the third.
    next->video->showId = "other";
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPlayerRequestedNewVideoNotification, next);
    finishTransfers();
    // Closed once, and a new controller now holds the new request.
    EXPECT_EQ(closed, 1);
    EXPECT_NE(host->playerController(), first);
    EXPECT_EQ(host->request(), next);
    // The video before had no show: nothing to compare with.
    EXPECT_FALSE(next->hasPreviousVideo());

    auto third = std::make_shared<QVVideoRequest>();
    third->video = testEpisode(*this);
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPlayerRequestedNewVideoNotification, third);
    finishTransfers();
    EXPECT_EQ(host->request(), third);
    // The third request records the show of the request before it.
    EXPECT_EQ(third->lastShowId, "other");
    // An object of another kind is never taken for a request.
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPlayerRequestedNewVideoNotification, std::make_shared<std::string>("a request"));
    // The request is unchanged, but the close count has gone to 3.
    EXPECT_EQ(host->request(), third);

    // An object that is not a request still closes, and the player stays.
    const auto current = host->playerController();
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPlayerRequestedNewVideoNotification, nullptr);
    // 4 is one call for each of the four posts.
    EXPECT_EQ(closed, 4);
    EXPECT_EQ(host->playerController(), current);
}

TEST_F(QVPlayerViewControllerTest, AStartStillLoadingAfterNineSecondsShowsTheSpinnerOverTheRing) {
    // The first segment answers two seconds late (real time); the ring runs on the test's clock.
    server->media().faults().set("hl-s01e01", {.stalledSegment = 0, .stallSeconds = 2});
    // Opened without finishing transfers, so the first segment is still outstanding.
    open(testEpisode(*this), std::nullopt, false);
    const auto ring = player->initialLoadingView;
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isHidden());
    // Ninety ticks of 0.1 s move the test clock 9 s while only draining the run loop, so the
    // stalled segment stays out.
    for (int tick = 0; tick < 90; ++tick) {
        clock().advance(0.1);
        RunLoop::main().drain();
    }
    // Buffering has begun, but the ring stands for it until the start stalls.
    EXPECT_TRUE(player->bufferingView->isHidden());
    // After 9 s the ring stands at 0.9 of its progress.
    EXPECT_NEAR(ring->lastProgress, 0.9, 1e-9);
    // One more tick starts the spinner and removes the ring's progress timer.
    clock().advance(0.1);
    RunLoop::main().drain();
    EXPECT_FALSE(player->bufferingView->isHidden());
    EXPECT_FALSE(player->loadingAnimationView->isHidden());
    EXPECT_EQ(ring->progressTimer, nullptr);

    // Ready at last: the ring fills and fades away.
    finishTransfers();
    // 0.7 s for the ring to fill and fade; the controller keeps the same ring object, at alpha 0.
    advance(0.7);
    EXPECT_EQ(player->initialLoadingView, ring);
    EXPECT_EQ(ring->alpha(), 0);
    EXPECT_GT(player->currentPlayer()->rate(), 0);
}

TEST_F(QVPlayerViewControllerTest, AFailedStreamResumesWhereItFailedOrShowsTheErrorWhenItCant) {
    // Runs once with the ad service answering the resume and once with it failing.
    for (const bool adServiceFails : {false, true}) {
        // A resume after a failure builds a new session, which asks the ad service again.
        PLPlaybackManager::sharedManager().eventOrder.resumeMakesNewSession = true;
        // The fault is on a later segment, so the failure comes after playback has started.
        server->media().faults().set("hl-s01e01", {.failingSegment = 4});
        open(testEpisode(*this, {.adverts = true}), std::nullopt);
        // The item's failure shows the error panel; the library's Fail that follows retries.
        const auto failed = [&] { return player->errorState() == QVPlayerErrorState::Playback; };
        // Up to 40 s for the failure; the message prints where playback stood.
        ASSERT_TRUE(playUntil(failed, 40))
            << adServiceFails << " at " << player->videoElapsedTime();
        const double failedAt = player->videoElapsedTime();
        // The faults are cleared before the retry so the stream itself can load; the ad service
        // can then be made to fail on its own.
        server->media().faults().clear();
        if (adServiceFails) {
            server->media().faults().set("hl-s01e01", {.adServiceFails = true});
        }
        // Three seconds covers the first retry's 1 s wait and the resume.
        advance(3);
        EXPECT_FALSE(player->isAttemptingResume());
        if (adServiceFails) {
            // ResumeFail: the error panel stays, and a tap on it is the way to try again.
            EXPECT_EQ(player->errorState(), QVPlayerErrorState::Playback);
            EXPECT_EQ(player->errorView->alpha(), 1);
            EXPECT_FALSE(player->errorView->isHidden());
        } else {
            // ResumeComplete: playing again from where it failed, the panel faded away.
            EXPECT_EQ(player->errorView->alpha(), 0);
            EXPECT_GT(player->currentPlayer()->rate(), 0);
            // After the first retry's wait of 1 s.
            EXPECT_NEAR(player->videoElapsedTime(), failedAt + 1.7, 1);
        }
        player.reset();
        window->setRootViewController(nullptr);
        server->media().faults().clear();
    }
}

TEST_F(QVPlayerViewControllerTest, AStreamThatKeepsFailingIsFetchedAgainLessAndLessOften) {
    // Each resume builds a new session, as in the previous test.
    PLPlaybackManager::sharedManager().eventOrder.resumeMakesNewSession = true;
    server->media().faults().set("hl-s01e01", {.failingSegment = 4});
    // The master playlist of the stream with adverts, under /once/ rather than /vod/.
    const auto masters = [&] { return requestsEndingWith("/once/hl-s01e01/master.m3u8"); };
    open(testEpisode(*this, {.adverts = true}), std::nullopt);
    const auto failed = [&] { return player->errorState() == QVPlayerErrorState::Playback; };
    ASSERT_TRUE(playUntil(failed, 40));
    const auto before = masters();
    // Waits of 1, 2, 4, 8 and 16 s fit in 40 s: five more retries (each asks for the master
    // twice), not one after each failure; the last waits 16 s.
    advance(24);
    // By 24 s the waits of 1, 2, 4 and 8 s (15 s in all) have ended, giving 8 requests. The 16 s
    // wait has not ended by 31 s, so nothing is added, but it has ended by 40 s, making 10.
    const auto afterFourRetries = masters();
    EXPECT_EQ(afterFourRetries - before, 8);
    advance(7);
    EXPECT_EQ(masters(), afterFourRetries);
    advance(9);
    EXPECT_EQ(masters() - before, 10);

    // The network coming back tries at once.
    auto& network = NetworkReachabilityManager::sharedManager();
    network.startMonitoring();
    finishTransfers();
    const auto settled = masters();
    // Down and back up again: the return brings a retry within 0.5 s, without waiting out the
    // back-off.
    network.setStatus(NetworkReachabilityStatus::NotReachable);
    finishTransfers();
    network.setStatus(NetworkReachabilityStatus::ReachableViaWiFi);
    advance(0.5);
    EXPECT_GT(masters(), settled);
    server->media().faults().clear();
}

TEST_F(QVPlayerViewControllerTest, APlayWithAPreRollReportsItsEventsToTheCollector) {
    collectAnalytics();
    auto video = testEpisode(*this, {.adverts = true});
    // Titles are set so they can be found in the page attributes and in the session event.
    video->showId = "harbour-lights";
    video->showTitle = "Harbour Lights";
    video->name = "Pilot";
    int closed = 0;
    const auto host = std::make_shared<QVVideoPlayerViewController>(
        video, [&](const std::shared_ptr<QVVideoObject>&) { ++closed; });
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    finishTransfers();
    // 17 s clears the pre-roll, so media-begin and ad-pod-end are sent before closing.
    advance(17);
    host->playerController()->exitFullscreenAction();
    finishTransfers();
    EXPECT_EQ(closed, 1);

    using Kind = devserver::AnalyticsCollector::Kind;
    const auto actions = collected(Kind::Pipeline);
    const auto action = [&](const std::string& name) { return named(actions, "event", name); };
    ASSERT_EQ(action("video-play").size(), 1u);
    EXPECT_EQ(action("video-play")[0]["properties"].value("endpoint", ""), "Pelago App");
    ASSERT_EQ(action("player-ready").size(), 1u);
    EXPECT_EQ(action("player-ready")[0]["properties"]["player-startup-time"], 0);
    ASSERT_EQ(action("ad-pod-start").size(), 1u);
    EXPECT_EQ(action("ad-pod-start")[0]["properties"]["ad-pod"], "preroll");
    // The pre-roll holds two adverts: two ad-starts, and the pod end counts both as delivered.
    EXPECT_EQ(action("ad-start").size(), 2u);
    ASSERT_EQ(action("ad-pod-end").size(), 1u);
    EXPECT_EQ(action("ad-pod-end")[0]["properties"]["num-ads-delivered"], 2);
    // Media-begin follows the pre-roll, once.
    EXPECT_EQ(action("media-begin").size(), 1u);
    EXPECT_EQ(action("video-stop").size(), 1u);
    EXPECT_TRUE(action("video-play-error").empty());

    const auto pages = collected(Kind::Audience);
    const auto episodePages = named(pages, "page", "episode-page");
    ASSERT_FALSE(episodePages.empty());
    // The page view of the player itself (the play's page change comes first).
    const auto viewed = std::find_if(
        episodePages.begin(), episodePages.end(),
        [](const auto& page) { return page["pageAttributes"].contains("show-title"); });
    ASSERT_NE(viewed, episodePages.end());
    const auto& view = (*viewed)["pageAttributes"];
    EXPECT_EQ(view.value("show-title", ""), "Harbour Lights");
    EXPECT_EQ(view.value("episode-title", ""), "Pilot");
    EXPECT_EQ(view.value("brightcove-id", ""), "6100001");
    // The default "?" is used only when the attribute is missing, so this requires it to be
    // present and empty.
    EXPECT_EQ(view.value("video-type", "?"), "");
    std::vector<std::string> pageChanges;
    // Collects which page changes were sent, in the order the pages arrived; each is marked by a
    // <change>_event-type attribute.
    for (const auto& page : episodePages) {
        for (const std::string change : {"video-play", "media-begin", "ad-pod-end"}) {
            if (page["pageAttributes"].contains(change + "_event-type")) {
                pageChanges.push_back(change);
            }
        }
    }
    EXPECT_EQ(pageChanges, (std::vector<std::string>{"video-play", "media-begin", "ad-pod-end"}));

    // The video session is a timed event, ended with the titles when the player closes.
    const auto sessions =
        named(ProductAnalytics::sharedInstance()->recorded(), "event", "video-session");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]["properties"].value("episode-title", ""), "Pilot");
}

TEST_F(QVPlayerViewControllerTest, ResumingInsideTheVideoNeverSendsMediaBegin) {
    collectAnalytics();
    // Resumes at 42.5 s, so media-begin must not be sent even though the play reaches content.
    open(testEpisode(*this), 42.5);
    advance(3);
    EXPECT_NEAR(player->videoElapsedTime(), 44, 1.1);
    player->exitFullscreenAction();
    finishTransfers();
    const auto actions = collected(devserver::AnalyticsCollector::Kind::Pipeline);
    EXPECT_TRUE(named(actions, "event", "media-begin").empty());
    EXPECT_EQ(named(actions, "event", "video-stop").size(), 1u);
}

TEST_F(QVPlayerViewControllerTest, InTheBackgroundAnAirPlayRouteKeepsTheVideoPlaying) {
    collectAnalytics();
    // Counts the video-multitask-exit events collected so far; the total only grows, so each pass
    // compares differences.
    const auto exits = [&] {
        return named(collected(devserver::AnalyticsCollector::Kind::Pipeline), "event",
                     "video-multitask-exit")
            .size();
    };
    for (const bool airPlay : {false, true}) {
        const auto exitsBefore = exits();
        if (airPlay) {
            // Connected before opening, so the player starts on the AirPlay route.
            AVAudioSession::sharedInstance().connectAirPlay("Living Room", true);
        }
        open(testEpisode(*this), std::nullopt);
        advance(3);
        const int before = reports();
        NSNotificationCenter::defaultCenter().postNotificationName(
            UIApplicationDidEnterBackgroundNotification);
        finishTransfers();
        // The watch position is reported either way, inside a background task that ends.
        EXPECT_EQ(reports() - before, 1) << airPlay;
        EXPECT_EQ(UIApplication::sharedApplication().openBackgroundTaskCount(), 0u);
        // With AirPlay the video keeps playing in the background and no multitask exit is sent;
        // without it, it pauses and exactly one exit is sent.
        EXPECT_EQ(player->currentPlayer()->rate() > 0, airPlay);
        EXPECT_EQ(exits() - exitsBefore, airPlay ? 0u : 1u);
        // With AirPlay the controls stay on screen.
        player->fadeInControls();
        // A tap on the player hides the controls, unless AirPlay is on.
        player->playerTappedAction();
        advance(0.4);
        EXPECT_EQ(player->bottomContainerBar->alpha() == 1, airPlay);

        // Leaves the audio session with no AirPlay route before the player is released.
        AVAudioSession::sharedInstance().disconnectAirPlay();
        player.reset();
        window->setRootViewController(nullptr);
    }
}

}  // namespace
}  // namespace lumora::test
