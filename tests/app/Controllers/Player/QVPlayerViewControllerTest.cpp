#include "app/Controllers/Player/QVPlayerViewController.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "platform/foundation/UIApplicationNotifications.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/playerlibrary/PLPlaybackManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "shared/SessionManagers/QVContentSessionManager.h"
#include "shared/SessionManagers/QVSessionState.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {
namespace {

// The player against the devserver's real streams on the manual clock, signed in so that watch
// positions land in the viewer's history. hl-s01e01: 2640 s with cue points at 0, 818 and 1690;
// a pre-roll of 10 s + 6 s and mid-rolls of 10 s + 6 s + 8 s.
class QVPlayerViewControllerTest : public MediaScenario {
  protected:
    QVPlayerViewControllerTest() {
        EXPECT_TRUE(
            QVContentSessionManager::configure(server->baseURL(), server->certificatePEM()));
        HTTPClient::shared().setTimeoutInterval(10);
        auto profile = std::make_shared<QVUserProfile>();
        profile->userId = "viewer-1";
        QVSessionState::sharedState()->currentUserProfile = profile;
        QVContentSessionManager::updateUserToken();
        window = std::make_shared<UIWindow>(CGRect{{0, 0}, {568, 320}});
    }
    ~QVPlayerViewControllerTest() override {
        window->setHidden(true);
        window.reset();
        player.reset();
        UIApplication::resetSharedApplication();
    }

    std::shared_ptr<QVVideoObject> episode(bool withAds) {
        auto video = std::make_shared<QVVideoObject>();
        video->videoId = "hl-s01e01";
        video->externalMediaId = "6100001";
        video->duration = 2640;
        video->videoRenditions = std::make_shared<QVVideoRendition>();
        if (withAds) {
            video->videoRenditions->once = std::make_shared<QVOnceRendition>();
            video->videoRenditions->once->url =
                url("once/hl-s01e01/master.m3u8?deviceId=%5Bdeviceid%5D&adId=%5Bb64-deviceid%5D");
            video->videoRenditions->once->brightcoveId = "6100001";
        }
        video->videoRenditions->videoCloud = std::make_shared<QVVideoCloudRendition>();
        video->videoRenditions->videoCloud->hlsUrl = url("vod/hl-s01e01/master.m3u8");
        video->videoRenditions->videoCloud->brightcoveId = "6100001";
        return video;
    }

    void open(std::shared_ptr<QVVideoObject> video, double resumeTime) {
        auto request = std::make_shared<QVVideoRequest>();
        request->video = std::move(video);
        player = std::make_shared<QVPlayerViewController>(request, resumeTime);
        window->setRootViewController(player);
        window->makeKeyAndVisible();
        pump();
    }

    int reports() const { return server->requestCount("user/history"); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QVPlayerViewController> player;
};

TEST_F(QVPlayerViewControllerTest, ThePreRollPlaysThenTheStoredPositionResumes) {
    open(episode(true), 95);
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackStateOnce);
    EXPECT_EQ(player->currentState(), QVPlayerContentStateAd);
    EXPECT_TRUE(player->suppressPlaystateUpdates());
    EXPECT_FALSE(player->progressSlider->isEnabled());
    EXPECT_FALSE(player->canSeek());
    EXPECT_EQ(player->resumeTime(), 95);

    play(16.2);
    EXPECT_EQ(player->currentState(), QVPlayerContentStateContent);
    EXPECT_FALSE(player->suppressPlaystateUpdates());
    EXPECT_EQ(player->resumeTime(), -1);
    play(1);
    EXPECT_NEAR(player->videoElapsedTime(), 96, 0.6);
    EXPECT_FALSE(player->shouldSendMediaBeginEvent());
}

TEST_F(QVPlayerViewControllerTest, ClosingDuringThePreRollReportsNothing) {
    open(episode(true), -1);
    play(3);
    player->exitFullscreenAction();
    pump();
    EXPECT_EQ(reports(), 0);
    EXPECT_FALSE(UIApplication::sharedApplication().idleTimerDisabled);
}

TEST_F(QVPlayerViewControllerTest, TheSecondAdvertOfAMidRollCountsTwoOfThree) {
    open(episode(true), -1);
    play(16.2);
    player->scrubToTime(816, false);
    pump();
    play(12.2);
    EXPECT_EQ(player->currentState(), QVPlayerContentStateAd);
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
        open(episode(false), -1);
        EXPECT_EQ(player->playbackState(), QVPlayerPlaybackStateVideoCloud);
        const int before = reports();
        play(test.played);
        player->exitFullscreenAction();
        pump();
        EXPECT_EQ(reports() - before, test.reports) << test.played;
    }
}

TEST_F(QVPlayerViewControllerTest, TheNetworkGoingAndComingBackShowsTheErrorThenResumes) {
    open(episode(false), -1);
    play(5);
    auto& network = NetworkReachabilityManager::sharedManager();
    network.startMonitoring();
    pump();
    network.setStatus(NetworkReachabilityStatus::NotReachable);
    pump();
    EXPECT_EQ(player->errorState(), QVPlayerErrorStatePlayback);
    EXPECT_FALSE(player->errorView->isHidden());
    EXPECT_EQ(player->currentPlayer()->rate(), 0);

    network.setStatus(NetworkReachabilityStatus::ReachableViaWiFi);
    play(0.4);
    pump();
    EXPECT_EQ(player->errorView->alpha(), 0);
    play(2);
    EXPECT_NEAR(player->videoElapsedTime(), 6, 1.1);
}

TEST_F(QVPlayerViewControllerTest, AVideoWithoutAPlayableRenditionShowsThePlaybackError) {
    auto video = episode(false);
    video->videoRenditions = nullptr;
    open(video, -1);
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackStateNone);
    EXPECT_EQ(player->errorState(), QVPlayerErrorStatePlayback);
    EXPECT_FALSE(player->progressSlider->isEnabled());
}

TEST_F(QVPlayerViewControllerTest, SkipsStayInsideTheVideo) {
    open(episode(false), -1);
    play(3);
    player->rewindAction();
    pump();
    EXPECT_NEAR(player->currentPlayer()->currentTime().seconds(), 0, 0.11);
    // A duration that is not a number leaves the known one.
    const auto controller = PLPlaybackManager::sharedManager().createPlaybackController(
        PLPlaybackManager::sharedManager().createAdInsertionSessionProvider());
    player->playbackControllerDidChangeDuration(*controller, nullptr, NAN);
    EXPECT_EQ(player->videoDuration(), 2640);
}

TEST_F(QVPlayerViewControllerTest, BackgroundReportsAndEndsItsTaskOnce) {
    open(episode(false), -1);
    play(3);
    const int before = reports();
    NSNotificationCenter::defaultCenter().postNotificationName(
        UIApplicationDidEnterBackgroundNotification);
    pump();
    EXPECT_EQ(reports() - before, 1);
    EXPECT_EQ(UIApplication::sharedApplication().openBackgroundTaskCount(), 0u);
    EXPECT_EQ(player->currentPlayer()->rate(), 0);
}

TEST_F(QVPlayerViewControllerTest, TheHostResumesFromTheWatchRecordAndSwapsPlayers) {
    int closed = 0;
    const auto host = std::make_shared<QVVideoPlayerViewController>(
        episode(false), [&](const std::shared_ptr<QVVideoObject>&) { ++closed; });
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    pump();
    const auto first = host->playerController();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->resumeTime(), -1);

    auto next = std::make_shared<QVVideoRequest>();
    next->video = episode(false);
    next->video->showId = "other";
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPlayerRequestedNewVideoNotification, next);
    pump();
    EXPECT_EQ(closed, 1);
    EXPECT_NE(host->playerController(), first);
    EXPECT_EQ(host->request(), next);
    EXPECT_TRUE(next->hasPreviousVideo());

    // An object that is not a request still closes, and the player stays.
    const auto current = host->playerController();
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPlayerRequestedNewVideoNotification, nullptr);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(host->playerController(), current);
}

}  // namespace
}  // namespace lumora::test
