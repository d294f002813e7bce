/*
 * Drives the player through its external playback paths on a manual clock: casting to the stage's
 * receiver, AirPlay routes from the audio session, and up next at the credits. Each test signs in,
 * allows casting, starts the cast controller and sizes the window to 568 by 320 before anything
 * opens. Helpers open a player as the window's root, start a cast session with the receiver's
 * device, and read back recorded analytics and the external playback label. Transfers are settled
 * only by finishTransfers and time moves only with advance, so each expectation is checked after
 * those have run.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "app/Controllers/Player/QVPlayerAirPlayMonitor.h"
#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Player/QVPlayerCastHandover.h"
#include "app/Controllers/Player/QVPlayerUpNextPresenter.h"
#include "app/Controllers/Player/QVPlayerViewController.h"
#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "app/Views/QVNibs.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/MPNowPlayingInfoCenter.h"
#include "platform/media/MPRemoteCommandCenter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/SessionManagers/QVContentSessionManager.h"
#include "shared/SessionManagers/QVSessionState.h"
#include "tests/app/Controllers/Player/TestEpisode.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/platform/cast/CastStage.h"
#include "tests/platform/media/MediaScenario.h"

using nlohmann::json;
using testing::ElementsAre;

namespace lumora::test {
namespace {

// The player against the devserver's streams and our receiver application on the manual clock,
// with casting allowed. hl-s01e01: 2640 s, credits from 2565 s, mid-roll at 818 s (3 adverts);
// its recommendations name hl-s01e02 as the next video.
class QVPlayerExternalPlaybackTest : public ScreenTest {
  protected:
    // The sign-in comes before casting is allowed and the cast controller is started; the
    // landscape frame is the 568-point width that the up-next test scales.
    QVPlayerExternalPlaybackTest() {
        startMedia();
        startCast();
        signIn("viewer-1");
        allowCasting(true);
        QVPlayerCastController::start();
        window->setFrame({{0, 0}, {568, 320}});
    }
    // AirPlay is disconnected and the player released while the shared application still exists;
    // only then is the application reset for the next test.
    ~QVPlayerExternalPlaybackTest() override {
        AVAudioSession::sharedInstance().disconnectAirPlay();
        player.reset();
        UIApplication::resetSharedApplication();
    }

    // Replaces the app params with a fresh object whose only setting here is canCast; a test can
    // call this after the constructor to switch casting off before it opens a player.
    static void allowCasting(bool allowed) {
        auto params = std::make_shared<QVAppParams>();
        params->canCast = allowed;
        QVAppParamsHelper::sharedInstance()->setAppParams(params);
    }

    std::shared_ptr<QVVideoObject> episode() {
        return testEpisode(*this, {.show = true, .credits = true});
    }

    // A null resume time leaves the start point to the player. A new player replaces any earlier
    // one, both as root and in the field, and one second of clock runs after the transfers so that
    // playback has ticked before the test looks.
    void open(std::shared_ptr<QVVideoObject> video, std::optional<double> resumeTime) {
        auto request = std::make_shared<QVVideoRequest>();
        request->video = std::move(video);
        player = std::make_shared<QVPlayerViewController>(request, resumeTime);
        window->setRootViewController(player);
        window->makeKeyAndVisible();
        finishTransfers();
        advance(1);
    }

    // Fails the test at once if the session cannot start; the second round settles transfers that
    // were started while the first was being finished.
    void startCasting() {
        ASSERT_TRUE(cast().sessions().startSessionWithDevice(cast().receiver->device()));
        finishTransfers();
        finishTransfers();
    }

    // The names of the actions sent, in order.
    static std::vector<json> actions(const std::string& name) {
        // Walks the recorded events in order and keeps the properties object of each event whose
        // event field equals name. An event without an event field never matches, and one without
        // properties adds an empty object.
        std::vector<json> found;
        for (const auto& event : EventPipeline::sharedPipeline()->recorded()) {
            if (event.value("event", std::string()) == name) {
                found.push_back(event.value("properties", json::object()));
            }
        }
        return found;
    }

    // Empty when the label has no text, so the no-message checks compare against an empty string.
    std::string message() const { return player->externalPlaybackLabel->text().value_or(""); }

    std::shared_ptr<QVPlayerViewController> player;
};

TEST_F(QVPlayerExternalPlaybackTest, CastingAt600ThenBackToTheDeviceAtTheReceiversPosition) {
    open(episode(), 600);
    // The one second run by open leaves the position within a second of the 600 s resume.
    ASSERT_NEAR(player->videoElapsedTime(), 600, 1);
    startCasting();
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::Casting);
    ASSERT_TRUE(cast().receiver->loadedMedia());
    // The receiver is told to start where the device stood, about 600 s.
    EXPECT_NEAR(cast().receiver->loadedMedia()->customData["startTime"].get<double>(), 600, 1);
    // The device's stream is gone; the controls stay up with the device's name.
    EXPECT_FALSE(player->currentPlayer());
    EXPECT_EQ(message(), "Casting to Living Room TV");
    EXPECT_EQ(player->videoControlsView->alpha(), 1);
    EXPECT_EQ(MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo["title"], "Harbour Lights");

    // A seek goes to the receiver, whose progress moves the player.
    player->scrubToTime(900, false);
    finishTransfers();
    advance(2);
    // 900 s plus the two seconds of receiver progress falls within 901 plus or minus 1.1.
    EXPECT_NEAR(player->videoElapsedTime(), 901, 1.1);
    EXPECT_TRUE(player->playPauseButton->isSelected());

    // Ending the session from the receiver's side returns the player to its own stream and clears
    // the lock screen info.
    cast().receiver->endSession(std::nullopt);
    finishTransfers();
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::VideoCloud);
    EXPECT_EQ(message(), "");
    EXPECT_TRUE(MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo.is_null());
    advance(2);
    ASSERT_TRUE(player->currentPlayer());
    // The device resumes from the receiver's last position, about 901 s, plus the two further
    // seconds, so 903 plus or minus 2, and no resume is left pending.
    EXPECT_NEAR(player->videoElapsedTime(), 903, 2);
    EXPECT_FALSE(player->pendingResume());
}

// The elapsed time moves only with the receiver's reports: skips in a row count from the last
// position sent, until the receiver reports again.
TEST_F(QVPlayerExternalPlaybackTest, SkipsInARowWhileCastingAddUp) {
    open(episode(), 600);
    startCasting();
    advance(2);
    const double start = cast().receiver->contentTime();
    ASSERT_NEAR(player->videoElapsedTime(), start, 1.1);
    for (int tap = 0; tap < 4; ++tap) {
        // Four taps of 30 s each add up to 120 s on the receiver.
        player->fastForwardAction();
    }
    finishTransfers();
    EXPECT_NEAR(cast().receiver->contentTime(), start + 120, 0.6);
    advance(1.5);
    // After 1.5 s of receiver progress, the player reads start + 121.5 s, taken from the
    // receiver's report.
    EXPECT_NEAR(player->videoElapsedTime(), start + 121.5, 1.1);
    // Once the receiver has reported, a skip counts from where it is.
    player->rewindAction();
    finishTransfers();
    // One 30 s skip back from start + 121.5 gives start + 91.5.
    EXPECT_NEAR(cast().receiver->contentTime(), start + 91.5, 1.1);
}

TEST_F(QVPlayerExternalPlaybackTest, TheReceiversPodsDriveTheAdCountAndTheClickThrough) {
    // Starting at 810 s, the nine seconds carry the receiver into the mid-roll at 818 s, which
    // then reports the first of its 3 adverts.
    open(episode(), 810);
    startCasting();
    advance(9);
    EXPECT_EQ(player->currentState(), QVPlayerContentState::Ad);
    EXPECT_EQ(player->adCountLabel->text(), "Ad 1 of 3");
    EXPECT_FALSE(player->castClickthroughButton->isHidden());
    // The click-through opens the address the receiver gave for the current advert.
    player->castHandover()->castClickthroughAction();
    EXPECT_THAT(
        UIApplication::sharedApplication().openedURLs(),
        ElementsAre(*NSURL::URLWithString("https://example.com/lumora-ads/hl-s01e01-pod1-ad1")));
    // 10.5 s on, the receiver is on the second advert; 16 s more and the test expects content
    // again with the button hidden.
    advance(10.5);
    EXPECT_EQ(player->adCountLabel->text(), "Ad 2 of 3");
    advance(16);
    EXPECT_EQ(player->currentState(), QVPlayerContentState::Content);
    EXPECT_TRUE(player->castClickthroughButton->isHidden());
    // No analytics of the player's own while the receiver plays.
    EXPECT_TRUE(actions("ad-start").empty());
}

TEST_F(QVPlayerExternalPlaybackTest, AStatusReplyAfterAReconnectRebuildsThePod) {
    open(episode(), 810);
    startCasting();
    advance(9);
    // The state is forced to content so that only the receiver's reply after the reconnect can
    // bring the ad state back.
    player->setCurrentState(QVPlayerContentState::Content);
    cast().receiver->dropConnection();
    finishTransfers();
    cast().receiver->reconnect();
    finishTransfers();
    EXPECT_EQ(player->currentState(), QVPlayerContentState::Ad);
    EXPECT_EQ(player->adCountLabel->text(), "Ad 1 of 3");
}

TEST_F(QVPlayerExternalPlaybackTest, AClickThroughIsOpenedOnlyWhenItIsAWebAddress) {
    open(episode(), 600);
    startCasting();
    // Each address is sent as an ad status for a single advert and then tapped. A script, a local
    // file, the app's own scheme and an empty string must all be refused, so no URL is opened at
    // all.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "lumora://show/x", ""}) {
        cast().receiver->sendRaw(json({{"eventType", "status-request"},
                                       {"eventSubType", "ad"},
                                       {"totalAds", 1},
                                       {"adIndex", 0},
                                       {"clickthroughUrl", url}})
                                     .dump());
        finishTransfers();
        player->castHandover()->castClickthroughAction();
    }
    EXPECT_TRUE(UIApplication::sharedApplication().openedURLs().empty());
}

TEST_F(QVPlayerExternalPlaybackTest, ACompleteReplyClosesThePlayer) {
    // The host is presented over a plain root so that the player closing shows up as that
    // presentation going away.
    auto host = std::make_shared<QVVideoPlayerViewController>(episode(), nullptr);
    window->setRootViewController(std::make_shared<UIViewController>());
    window->makeKeyAndVisible();
    window->rootViewController()->presentViewController(host, false);
    finishTransfers();
    startCasting();
    ASSERT_EQ(host->playerController()->playbackState(), QVPlayerPlaybackState::Casting);
    // A complete status from the receiver is expected to end the presentation within the half
    // second advanced below.
    cast().receiver->sendRaw(R"({"eventType": "status-request", "eventSubType": "complete"})");
    finishTransfers();
    advance(0.5);
    EXPECT_FALSE(window->rootViewController()->presentedViewController());
}

TEST_F(QVPlayerExternalPlaybackTest, WithCastingSwitchedOffTheLocalStreamPlaysOn) {
    // Casting is switched off before the player opens; a session still starts, but no media is
    // loaded on the receiver.
    allowCasting(false);
    open(episode(), 600);
    startCasting();
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::VideoCloud);
    EXPECT_TRUE(player->currentPlayer());
    EXPECT_EQ(cast().receiver->mediaLoadCount(), 0u);
}

TEST_F(QVPlayerExternalPlaybackTest, AVideoThatCannotBeCastShowsThePanelWithoutLoading) {
    auto video = episode();
    // The video itself refuses casting even though the app allows it.
    video->castEnabled = false;
    open(video, 600);
    startCasting();
    EXPECT_EQ(player->errorState(), QVPlayerErrorState::CannotCast);
    EXPECT_EQ(cast().receiver->mediaLoadCount(), 0u);
    // Nothing plays anywhere: no control but close, AirPlay and the cast button (to stop).
    const std::vector<std::shared_ptr<UIView>> controls = {
        player->playPauseButton, player->rewindButton, player->fastForwardButton,
        player->progressSlider, player->elapsedTimeLabel};
    for (const auto& control : controls) {
        EXPECT_TRUE(control->isHidden()) << control->accessibilityIdentifier;
    }
    EXPECT_FALSE(player->castButtonView->isHidden());
    EXPECT_FALSE(player->exitFullscreenButton->isHidden());
    cast().receiver->endSession(std::nullopt);
    finishTransfers();
    EXPECT_EQ(player->errorState(), QVPlayerErrorState::None);
    for (const auto& control : controls) {
        EXPECT_FALSE(control->isHidden()) << control->accessibilityIdentifier;
    }
}

TEST_F(QVPlayerExternalPlaybackTest, AirPlayStartsOnceShowsTheDeviceAndStopsWithItsDuration) {
    open(episode(), 600);
    // The true flag marks a route that carries video; the audio-only speaker test passes false.
    AVAudioSession::sharedInstance().connectAirPlay("Bedroom TV", true);
    finishTransfers();
    EXPECT_TRUE(player->airPlay()->airPlayActive());
    EXPECT_EQ(actions("airplay-start").size(), 1u);
    EXPECT_EQ(message(), "Playing on Bedroom TV");
    // The lock screen gets only the show's title as title and album, and the 2640 s duration.
    EXPECT_EQ(MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo,
              json({{"title", "Harbour Lights"},
                    {"albumTitle", "Harbour Lights"},
                    {"playbackDuration", 2640.0}}));
    auto& commands = MPRemoteCommandCenter::sharedCommandCenter();
    EXPECT_TRUE(commands.pauseCommand.enabled);
    EXPECT_FALSE(commands.skipForwardCommand.enabled);
    // Pause from the lock screen reaches the player, which unselects play/pause once transfers
    // settle; skip forward stays off throughout.
    EXPECT_TRUE(commands.pauseCommand.trigger());
    finishTransfers();
    EXPECT_FALSE(player->playPauseButton->isSelected());
    // The controls stay up.
    player->playerTappedAction();
    EXPECT_EQ(player->bottomContainerBar->alpha(), 1);

    // 12.5 s of AirPlay becomes the duration on the single stop event, to within 0.11 s.
    advance(12.5);
    AVAudioSession::sharedInstance().disconnectAirPlay();
    finishTransfers();
    const auto stops = actions("airplay-stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NEAR(stops[0]["airplay-duration"].get<double>(), 12.5, 0.11);
    EXPECT_EQ(message(), "");
    EXPECT_TRUE(MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo.is_null());
    EXPECT_FALSE(commands.pauseCommand.enabled);
    // Stopping sends no second start.
    EXPECT_EQ(actions("airplay-start").size(), 1u);
}

TEST_F(QVPlayerExternalPlaybackTest, AnAudioOnlySpeakerLeavesThePlayerAsItIs) {
    open(episode(), 600);
    AVAudioSession::sharedInstance().connectAirPlay("Kitchen Speaker", false);
    finishTransfers();
    EXPECT_FALSE(player->airPlay()->airPlayActive());
    EXPECT_TRUE(actions("airplay-start").empty());
    EXPECT_EQ(message(), "");
}

TEST_F(QVPlayerExternalPlaybackTest, AirPlayWhileCastingEndsTheCastSessionFirst) {
    open(episode(), 600);
    startCasting();
    ASSERT_EQ(player->playbackState(), QVPlayerPlaybackState::Casting);
    // Called directly rather than through the audio session, the player leaves casting at once,
    // before any transfer runs.
    player->airPlay()->airPlayDidBecomeActive();
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::VideoCloud);
    finishTransfers();
    // A single end request, recorded as false; the receiver's media was loaded once, by the cast
    // start, and not again.
    EXPECT_THAT(cast().sessions().endRequests(), ElementsAre(false));
    EXPECT_FALSE(QVPlayerCastController::hasActiveCastSession());
    EXPECT_TRUE(player->currentPlayer());
    EXPECT_EQ(cast().receiver->mediaLoadCount(), 1u);
}

// The viewer picks an AirPlay television while the video is cast: the route takes it over.
TEST_F(QVPlayerExternalPlaybackTest, AnAirPlayRouteChosenWhileCastingTakesTheVideoOver) {
    open(episode(), 600);
    startCasting();
    advance(2);
    ASSERT_EQ(player->playbackState(), QVPlayerPlaybackState::Casting);
    // Choosing the route through the audio session ends the cast, leaves the receiver idle and
    // moves the stream to the route.
    AVAudioSession::sharedInstance().connectAirPlay("Bedroom TV", true);
    finishTransfers();
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::VideoCloud);
    EXPECT_FALSE(QVPlayerCastController::hasActiveCastSession());
    EXPECT_EQ(cast().receiver->playerState(), CastMediaPlayerState::Idle);
    EXPECT_TRUE(player->airPlay()->airPlayActive());
    EXPECT_EQ(message(), "Playing on Bedroom TV");
    advance(2);
    ASSERT_TRUE(player->currentPlayer());
    EXPECT_TRUE(player->currentPlayer()->externalPlaybackActive());
    // 603 plus or minus 2 allows for where the receiver stood when the route took over and the two
    // seconds since.
    EXPECT_NEAR(player->videoElapsedTime(), 603, 2);
}

// AirPlay that was on before the cast ends during it: the lock screen goes on telling of the cast.
TEST_F(QVPlayerExternalPlaybackTest, AirPlayEndingWhileCastingLeavesTheCastOnTheLockScreen) {
    open(episode(), 600);
    AVAudioSession::sharedInstance().connectAirPlay("Bedroom TV", true);
    finishTransfers();
    startCasting();
    ASSERT_EQ(player->playbackState(), QVPlayerPlaybackState::Casting);
    AVAudioSession::sharedInstance().disconnectAirPlay();
    finishTransfers();
    // Ending AirPlay must not clear what the cast set: the lock screen info, the pause command and
    // the label all stay on the cast.
    EXPECT_EQ(MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo["title"], "Harbour Lights");
    EXPECT_TRUE(MPRemoteCommandCenter::sharedCommandCenter().pauseCommand.enabled);
    EXPECT_EQ(message(), "Casting to Living Room TV");
}

// The receiver's pod counts as a pre-roll; casting off during it must not silence the reports.
TEST_F(QVPlayerExternalPlaybackTest, CastingOffDuringTheReceiversPodLeavesReportsOn) {
    open(episode(), 810);
    startCasting();
    advance(9);
    ASSERT_EQ(player->currentState(), QVPlayerContentState::Ad);
    // Reports are held back during the receiver's pod, as for a pre-roll.
    ASSERT_TRUE(player->suppressPlaystateUpdates());
    // Ended from the device's session side, unlike the receiver-side endings above.
    cast().sessions().endSession();
    finishTransfers();
    advance(3);
    // Three seconds after the cast ends, the hold on reports must be gone.
    EXPECT_FALSE(player->suppressPlaystateUpdates());
}

// 3,000 s of a 2,640 s video from the receiver: the player stands at the end, and a skip back
// goes back from there.
TEST_F(QVPlayerExternalPlaybackTest, AReceiverPositionPastTheEndStandsAtTheEnd) {
    open(episode(), 600);
    startCasting();
    cast().receiver->sendRaw(
        json({{"eventType", "content-progress"}, {"currentTime", 3000}}).dump());
    finishTransfers();
    // The reported 3000 s is clamped to the 2640 s length.
    EXPECT_EQ(player->videoElapsedTime(), 2640);
    player->rewindAction();
    finishTransfers();
    // The skip back counts from the clamped end, 2640 - 30 = 2610, and goes out as the last seek
    // message.
    EXPECT_EQ(cast().receiver->messagesIn().back(),
              json({{"eventType", "seek"}, {"position", 2610.0}}));
}

TEST_F(QVPlayerExternalPlaybackTest, AReleasedPlayerLeavesNoRemoteCommandTarget) {
    open(episode(), 600);
    AVAudioSession::sharedInstance().connectAirPlay("Bedroom TV", true);
    finishTransfers();
    auto& commands = MPRemoteCommandCenter::sharedCommandCenter();
    // With AirPlay on, the play command has exactly one target.
    EXPECT_EQ(commands.playCommand.targetCount(), 1u);
    // Both the window's reference and the fixture's reference are dropped before the targets are
    // counted again.
    window->setRootViewController(std::make_shared<UIViewController>());
    player.reset();
    finishTransfers();
    EXPECT_EQ(commands.playCommand.targetCount(), 0u);
    EXPECT_EQ(commands.togglePlayPauseCommand.targetCount(), 0u);
}

TEST_F(QVPlayerExternalPlaybackTest, TheAirPlayStopPositionIsNotResumedAtALaterPodEnd) {
    // With adverts and no resume time, the 16.2 s advance must leave the player in content before
    // AirPlay is turned on.
    open(testEpisode(*this, {.adverts = true, .show = true, .credits = true}), std::nullopt);
    advance(16.2);
    ASSERT_EQ(player->currentState(), QVPlayerContentState::Content);
    AVAudioSession::sharedInstance().connectAirPlay("Bedroom TV", true);
    finishTransfers();
    ASSERT_TRUE(player->airPlay()->airPlayActive());
    advance(3);
    AVAudioSession::sharedInstance().disconnectAirPlay();
    finishTransfers();
    // The stream played on: the mid-roll's end carries on after the break, not back at 3 s.
    player->scrubToTime(816, false);
    finishTransfers();
    advance(2.2 + 24 + 1.5);
    EXPECT_EQ(player->currentState(), QVPlayerContentState::Content);
    EXPECT_GT(player->videoElapsedTime(), 817);
}

TEST_F(QVPlayerExternalPlaybackTest, TheHostsNextPlayerTakesTheReceiverOverFromTheOldOne) {
    // The host is the root here; its playerController is the one checked after the swap.
    auto host = std::make_shared<QVVideoPlayerViewController>(episode(), nullptr);
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    finishTransfers();
    startCasting();
    advance(1);
    ASSERT_EQ(cast().receiver->loadedMedia()->contentID, "hl-s01e01");
    auto next = std::make_shared<QVVideoRequest>();
    next->video = episode();
    next->video->videoId = "hl-s01e02";
    // Marked as coming from up next, the source the autoplay at the credits gives its requests.
    next->source = QVVideoRequestSource::UpNext;
    // The same notification that the up-next autoplay posts in the last test asks the host for the
    // next video.
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPlayerRequestedNewVideoNotification, next);
    finishTransfers();
    advance(1);
    // The old player's release stopped its own media only; the new one plays on the receiver.
    ASSERT_TRUE(cast().receiver->loadedMedia());
    EXPECT_EQ(cast().receiver->loadedMedia()->contentID, "hl-s01e02");
    EXPECT_EQ(cast().receiver->playerState(), CastMediaPlayerState::Playing);
    EXPECT_EQ(host->playerController()->playbackState(), QVPlayerPlaybackState::Casting);
    EXPECT_EQ(QVPlayerCastController::sharedController()->video()->videoId, "hl-s01e02");
}

// Up next on the device's stream: from the credits to the autoplay of the next episode.
TEST_F(QVPlayerExternalPlaybackTest, UpNextFromTheCreditsToTheAutoplay) {
    std::vector<std::shared_ptr<QVVideoRequest>> requested;
    // Each posted request is collected so that the autoplay can be checked at the end.
    const auto observation = NSNotificationCenter::defaultCenter().observe(
        kQVPlayerRequestedNewVideoNotification, nullptr, [&requested](const NSNotification& n) {
            requested.push_back(std::static_pointer_cast<QVVideoRequest>(n.object));
        });
    // 2560 s is five seconds before the credits at 2565 s, so up next is not shown yet.
    open(episode(), 2560);
    const auto& upNext = player->upNext();
    ASSERT_TRUE(upNext->upNextController());
    EXPECT_FALSE(upNext->isNextUpVisible());
    EXPECT_TRUE(player->upNextContainerView->isHidden());

    advance(5);
    EXPECT_TRUE(upNext->isNextUpVisible());
    EXPECT_FALSE(player->upNextContainerView->isHidden());
    const auto shown = actions("next-up-shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["coming-up-next-show-shown"], "same as current show");
    // The countdown is the time left once the credits start: 2640 - 2565 = 75 s.
    EXPECT_NEAR(shown[0]["coming-up-next-countdown-time"].get<double>(), 75, 1);
    // The video shrinks into the top left.
    advance(0.4);
    const auto video = player->videoPlaybackView->frame();
    // The 568-point landscape width scaled by the presenter's video scale, inset 20 points from
    // the left.
    EXPECT_NEAR(video.size.width, 568 * QVPlayerUpNextPresenter::videoScale(), 0.5);
    EXPECT_EQ(video.origin.x, 20);
    // Layout passes leave it where it is.
    player->view()->setNeedsLayout();
    player->view()->layoutIfNeeded();
    EXPECT_EQ(player->videoPlaybackView->frame(), video);

    // A seek back hides it; forward again shows it without a second event.
    player->scrubToTime(600, false);
    advance(1.5);
    EXPECT_FALSE(upNext->isNextUpVisible());
    EXPECT_EQ(player->videoPlaybackView->frame().origin, CGPointMake(0, 0));
    // 2630 s is back inside the credits; the panel returns, but the shown event is not sent a
    // second time.
    player->scrubToTime(2630, false);
    advance(1.5);
    EXPECT_TRUE(upNext->isNextUpVisible());
    EXPECT_EQ(actions("next-up-shown").size(), 1u);

    // From about 2631.5 s, twelve more seconds pass the 2640 s end, by which time autoplay has
    // asked for the next episode.
    advance(12);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0]->video->videoId, "hl-s01e02");
    EXPECT_EQ(requested[0]->source, QVVideoRequestSource::UpNext);
    EXPECT_TRUE(requested[0]->wasAutoplayed);
    EXPECT_EQ(requested[0]->lastShowId, "harbour-lights");
    // The episode it left is reported played to its end.
    finishTransfers();
    // The devserver's watch history for viewer-1 holds the left episode first, at its 2640 s end.
    const auto history = server->watchHistories()["viewer-1"];
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front().videoId, "hl-s01e01");
    EXPECT_NEAR(history.front().currentPosition.get<double>(), 2640, 1);
    EXPECT_TRUE(history.front().isComplete);
}

}  // namespace
}  // namespace lumora::test
