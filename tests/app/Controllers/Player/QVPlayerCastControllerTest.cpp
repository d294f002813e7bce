/*
 * Tests QVPlayerCastController, a shared controller used through static calls, against
 * CastReceiverStandIn. CastDelegateRecorder collects what the controller reports to the player.
 * Each test allows casting in the app params and gives the controller the receiver side and the
 * delegate. Most tests then start a session and load an episode with castEpisode. The receiver
 * answers with JSON messages on the custom channel, and the tests check how the controller turns
 * them into delegate calls: ad pods built as placeholders, progress capped at the video's
 * duration, status replies, one end per load, and malformed, deep or other-namespace messages
 * ignored. They also cover what reaches the receiver: the load's custom data, controls, seeks, a
 * status request on resume, and teardown only by the owning player.
 */
#include "app/Controllers/Player/QVPlayerCastController.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "platform/ui/UIView.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "tests/app/Controllers/Player/CastReceiverStandIn.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/platform/foundation/LogCapture.h"

using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace lumora::test {
namespace {

// Writes down what the cast controller tells the player.
class CastDelegateRecorder : public QVPlayerCastDelegate {
  public:
    // Names of the callbacks in the order they arrived. Progress and status updates are kept in
    // their own vectors instead.
    std::vector<std::string> events;
    // The last pod and advert entered, with that advert's clickthrough URL.
    std::shared_ptr<PLAdSequence> pod;
    std::shared_ptr<PLAd> ad;
    std::string clickthroughUrl;
    std::vector<double> progress;
    std::vector<QVPlayerCastStatusUpdate> updates;

    void castPlayerControllerDidStartSession(QVPlayerCastController&,
                                             const std::shared_ptr<CastSession>&) override {
        events.push_back("started");
    }
    void castPlayerControllerDidEndSession(QVPlayerCastController&,
                                           const std::shared_ptr<CastSession>&,
                                           const std::optional<NSError>&) override {
        events.push_back("ended");
    }
    void castPlayerControllerDidFailToStartSession(QVPlayerCastController&,
                                                   const NSError&) override {
        events.push_back("failed");
    }
    void castPlayerControllerDidUpdateDevice(QVPlayerCastController&,
                                             const CastDevice& device) override {
        events.push_back("device " + device.friendlyName);
    }
    void castPlayerControllerDidUpdateMediaStatus(QVPlayerCastController&,
                                                  const CastMediaStatus&) override {
        events.push_back("status");
    }
    void castPlayerControllerDidEnterAdSequence(QVPlayerCastController&,
                                                const std::shared_ptr<PLAdSequence>& p) override {
        events.push_back("pod started");
        pod = p;
    }
    void castPlayerControllerDidEnterAd(QVPlayerCastController&, const std::shared_ptr<PLAd>& a,
                                        const std::string& url) override {
        events.push_back("ad started");
        ad = a;
        clickthroughUrl = url;
    }
    void castPlayerControllerDidExitAdSequence(QVPlayerCastController&,
                                               const std::shared_ptr<PLAdSequence>&) override {
        events.push_back("pod ended");
    }
    void castPlayerControllerDidProgressTo(QVPlayerCastController&, double seconds) override {
        progress.push_back(seconds);
    }
    void castPlayerControllerVideoDidEnd(QVPlayerCastController&) override {
        events.push_back("end");
    }
    void castPlayerControllerBecameReady(QVPlayerCastController&) override {
        events.push_back("ready");
    }
    void castPlayerControllerDidReceiveStatusUpdate(
        QVPlayerCastController&, const QVPlayerCastStatusUpdate& update) override {
        updates.push_back(update);
    }
    // A fixed value; the first test finds it in the load's customData as sessionStartTime.
    double castPlayerVideoSessionStartTime() override { return 1.5e9; }
};

// The cast controller on a stand-in for the receiver's side, which the test plays.
class QVPlayerCastControllerTest : public ScreenTest {
  protected:
    QVPlayerCastControllerTest() {
        // Casting is allowed before the controller starts. A test may switch it off again
        // afterwards.
        allowCasting(true);
        QVPlayerCastController::startWithReceiverSide(receiver);
        QVPlayerCastController::setDelegate(delegate);
    }

    // Replaces the app params with a new object whose only set field is canCast.
    static void allowCasting(bool allowed) {
        auto params = std::make_shared<QVAppParams>();
        params->canCast = allowed;
        QVAppParamsHelper::sharedInstance()->setAppParams(params);
    }

    static std::shared_ptr<QVPlayerCastController> controller() {
        return QVPlayerCastController::sharedController();
    }

    // hl-s01e01 without its show id, which the load sends empty.
    static std::shared_ptr<QVVideoObject> episode() {
        auto video = std::make_shared<QVVideoObject>();
        video->videoId = "hl-s01e01";
        video->name = "Harbour Lights";
        video->showTitle = "Harbour Lights";
        // 2640 seconds is the bound that receiver positions past the end are capped to.
        video->duration = 2640;
        video->castEnabled = true;
        return video;
    }

    // Sets the episode up from `startTime` for this test's "player" and loads it on the receiver,
    // whose player then says it is ready.
    void loadEpisode(double startTime) {
        // createSessionWithVideo records the video, start time and owner; commencePlayback loads
        // it on the receiver; the player-ready message makes the controller report "ready".
        QVPlayerCastController::createSessionWithVideo(episode(), startTime, owner);
        QVPlayerCastController::commencePlayback();
        receiver->send({{"eventType", "player-ready"}});
    }

    void castEpisode(double startTime) {
        // The session must start first, because the receiver records no load without one.
        receiver->start();
        loadEpisode(startTime);
    }

    void receive(const json& message) { receiver->send(message); }

    std::shared_ptr<CastReceiverStandIn> receiver = std::make_shared<CastReceiverStandIn>();
    std::shared_ptr<CastDelegateRecorder> delegate = std::make_shared<CastDelegateRecorder>();
    // This test's "player".
    std::shared_ptr<QVPlayerCastOwner> owner = std::make_shared<QVPlayerCastOwner>();
};

TEST_F(QVPlayerCastControllerTest, ASessionLoadsTheVideoWithTheAppsCustomData) {
    castEpisode(600);
    EXPECT_THAT(delegate->events, ElementsAre("started", "ready"));
    EXPECT_TRUE(QVPlayerCastController::hasActiveCastSession());
    EXPECT_EQ(QVPlayerCastController::castDeviceName(), "Living Room TV");
    EXPECT_TRUE(QVPlayerCastController::isPlaying());
    // Both entries come from the single loadMedia, which the receiver logs as "stop" then "load".
    EXPECT_THAT(receiver->requests, ElementsAre("stop", "load"));
    ASSERT_EQ(receiver->loads.size(), 1u);
    const auto& media = receiver->loads[0];
    EXPECT_EQ(media.contentID, "hl-s01e01");
    EXPECT_EQ(media.contentType, "application/xml");
    EXPECT_EQ(media.metadata.metadataType, CastMediaMetadataType::TVShow);
    EXPECT_EQ(media.metadata.title, "Harbour Lights");
    EXPECT_EQ(media.streamDuration, 2640);
    // A video without a show id is loaded with an empty one.
    EXPECT_EQ(media.customData["showId"], "");
    EXPECT_EQ(media.customData["videoId"], "hl-s01e01");
    EXPECT_EQ(media.customData["startTime"], 600.0);
    EXPECT_EQ(media.customData["sessionStartTime"], 1.5e9);
    EXPECT_TRUE(media.customData["profile"].is_object());
    EXPECT_TRUE(media.customData["distinctId"].is_string());
    EXPECT_TRUE(receiver->hasChannel());
    // The channel is opened on the app's own namespace after the load.
    EXPECT_EQ(receiver->channelNamespace, "urn:x-cast:LumoraCast");

    // The player's controls reach the receiver, and its media status the player.
    QVPlayerCastController::pause();
    EXPECT_FALSE(QVPlayerCastController::isPlaying());
    EXPECT_TRUE(QVPlayerCastController::isReady());
    QVPlayerCastController::play();
    EXPECT_THAT(receiver->requests, ElementsAre("stop", "load", "pause", "play"));
    // Buffering makes isReady false and reaches the delegate as one "status" event.
    receiver->reportStatus(CastMediaPlayerState::Buffering);
    EXPECT_FALSE(QVPlayerCastController::isReady());
    EXPECT_THAT(delegate->events, ElementsAre("started", "ready", "status"));
}

// Before a session nothing reaches a receiver: loads, controls and messages go nowhere.
TEST_F(QVPlayerCastControllerTest, WithoutASessionNothingIsSent) {
    // The receiver is never started here, so it has no session.
    QVPlayerCastController::createSessionWithVideo(episode(), 600, owner);
    QVPlayerCastController::commencePlayback();
    QVPlayerCastController::play();
    // seekToTime and requestStatus return true here although nothing was sent. In the next test, a
    // seek that is sent returns false.
    EXPECT_TRUE(QVPlayerCastController::seekToTime(10));
    EXPECT_TRUE(QVPlayerCastController::requestStatus());
    EXPECT_TRUE(receiver->requests.empty());
    EXPECT_TRUE(receiver->messagesIn.empty());
    EXPECT_FALSE(QVPlayerCastController::hasActiveCastSession());
    EXPECT_EQ(QVPlayerCastController::castDeviceName(), std::nullopt);
    EXPECT_FALSE(QVPlayerCastController::isReady());
    receiver->failToStart();
    EXPECT_THAT(delegate->events, ElementsAre("failed"));
}

TEST_F(QVPlayerCastControllerTest, ASeekSendsOneMessageAndANonNumberIsNeverSent) {
    castEpisode(600);
    EXPECT_FALSE(QVPlayerCastController::seekToTime(125.5));
    EXPECT_THAT(receiver->messagesIn,
                ElementsAre(json({{"eventType", "seek"}, {"position", 125.5}})));
    // NaN is refused before sending: the call returns true and the message count stays at 1.
    EXPECT_TRUE(QVPlayerCastController::seekToTime(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(receiver->messagesIn.size(), 1u);
}

TEST_F(QVPlayerCastControllerTest, PodsBecomePlaceholdersAndAnAdOutsideThePodIsIgnored) {
    castEpisode(600);
    receive({{"eventType", "ad-pod-started"}, {"totalAds", 3}});
    ASSERT_TRUE(delegate->pod);
    ASSERT_EQ(delegate->pod->ads.size(), 3u);
    EXPECT_EQ(delegate->pod->ads[2]->adId, "autoGeneratedAdId2");
    EXPECT_EQ(delegate->pod->ads[2]->title, "autoGeneratedAdId2");
    receive(
        {{"eventType", "ad-started"}, {"adIndex", 1}, {"clickthroughUrl", "https://ads.test/1"}});
    EXPECT_EQ(delegate->ad, delegate->pod->ads[1]);
    EXPECT_EQ(delegate->clickthroughUrl, "https://ads.test/1");
    // adIndex 3 is past the last index, 2, so it is ignored. The clickthrough stays ads.test/1 and
    // no second "ad started" is heard.
    receive(
        {{"eventType", "ad-started"}, {"adIndex", 3}, {"clickthroughUrl", "https://ads.test/3"}});
    EXPECT_EQ(delegate->clickthroughUrl, "https://ads.test/1");
    receive({{"eventType", "ad-pod-ended"}});
    EXPECT_FALSE(controller()->currentAdSequence());
    EXPECT_THAT(delegate->events,
                ElementsAre("started", "ready", "pod started", "ad started", "pod ended"));
}

TEST_F(QVPlayerCastControllerTest, MalformedMessagesAreIgnored) {
    castEpisode(600);
    receive({{"eventType", "ad-pod-started"}, {"totalAds", 2}});
    const auto eventsBefore = delegate->events.size();
    const auto progressBefore = delegate->progress.size();
    // Each is rejected for one reason: the text is not JSON or not an object; eventType is
    // missing, not a string or unknown; totalAds is not a positive integer in range; adIndex is
    // not an integer or lies outside the two-advert pod; the URL is not a string; currentTime is
    // missing, null, a string or negative; or a status reply lacks the fields its subtype needs.
    const std::vector<std::string> malformed = {
        "not json",
        "[1, 2]",
        R"({"totalAds": 3})",
        R"({"eventType": 7})",
        R"({"eventType": "dance"})",
        R"({"eventType": "ad-pod-started", "totalAds": 0})",
        R"({"eventType": "ad-pod-started", "totalAds": -1})",
        R"({"eventType": "ad-pod-started", "totalAds": 1000000000})",
        R"({"eventType": "ad-pod-started", "totalAds": "3"})",
        R"({"eventType": "ad-pod-started", "totalAds": 2.5})",
        R"({"eventType": "ad-started", "adIndex": "1", "clickthroughUrl": "https://a.test"})",
        R"({"eventType": "ad-started", "adIndex": -1})",
        R"({"eventType": "ad-started", "adIndex": 2})",
        R"({"eventType": "ad-started", "adIndex": 0, "clickthroughUrl": 5})",
        R"({"eventType": "content-progress", "currentTime": null})",
        R"({"eventType": "content-progress", "currentTime": "12"})",
        R"({"eventType": "content-progress", "currentTime": -4})",
        R"({"eventType": "content-progress"})",
        R"({"eventType": "status-request", "eventSubType": "progress"})",
        R"({"eventType": "status-request", "eventSubType": "ad", "totalAds": 0})",
    };
    for (const auto& text : malformed) {
        receiver->sendRaw(text);
    }
    // A valid end message on another namespace is ignored as well.
    receiver->sendRaw(R"({"eventType": "content-end"})", "urn:x-cast:another");
    EXPECT_EQ(delegate->events.size(), eventsBefore);
    EXPECT_EQ(delegate->progress.size(), progressBefore);
    EXPECT_TRUE(delegate->updates.empty());
    // The pod from before the bad messages still holds its 2 adverts.
    EXPECT_EQ(controller()->currentAdSequence()->ads.size(), 2u);
}

TEST_F(QVPlayerCastControllerTest, StatusRepliesOfEachKind) {
    castEpisode(600);
    // Each of the four replies gives exactly one status update and no other callback.
    receive({{"eventType", "status-request"}, {"eventSubType", "complete"}});
    receive(
        {{"eventType", "status-request"}, {"eventSubType", "progress"}, {"currentTime", 912.5}});
    receive({{"eventType", "status-request"},
             {"eventSubType", "ad"},
             {"totalAds", 3},
             {"adIndex", 1},
             {"clickthroughUrl", "https://ads.test/2"}});
    // adIndex 5 in a two-advert pod gives an update with the pod but no advert.
    receive(
        {{"eventType", "status-request"}, {"eventSubType", "ad"}, {"totalAds", 2}, {"adIndex", 5}});
    ASSERT_EQ(delegate->updates.size(), 4u);
    EXPECT_EQ(delegate->updates[0].kind, QVCastStatusUpdateKind::Complete);
    EXPECT_EQ(delegate->updates[1].kind, QVCastStatusUpdateKind::Progress);
    EXPECT_EQ(delegate->updates[1].currentTime, 912.5);
    EXPECT_EQ(delegate->updates[2].kind, QVCastStatusUpdateKind::Ad);
    EXPECT_EQ(delegate->updates[2].adSequence->ads.size(), 3u);
    EXPECT_EQ(delegate->updates[2].ad, delegate->updates[2].adSequence->ads[1]);
    EXPECT_EQ(delegate->updates[2].clickthroughUrl, "https://ads.test/2");
    // An index outside the pod: the pod without an advert.
    EXPECT_EQ(delegate->updates[3].adSequence->ads.size(), 2u);
    EXPECT_FALSE(delegate->updates[3].ad);
}

TEST_F(QVPlayerCastControllerTest, AReconnectAsksForTheStatusAndTheReplyRebuildsThePod) {
    castEpisode(810);
    receive({{"eventType", "ad-pod-started"}, {"totalAds", 3}});
    const auto opened = receiver->channelsOpened;
    // Resuming reopens the channel once and sends a bare status-request as the only message.
    receiver->resume();
    EXPECT_EQ(receiver->channelsOpened, opened + 1);
    EXPECT_THAT(receiver->messagesIn, ElementsAre(json({{"eventType", "status-request"}})));
    receive({{"eventType", "status-request"},
             {"eventSubType", "ad"},
             {"totalAds", 3},
             {"adIndex", 0},
             {"clickthroughUrl", "https://ads.test/1"}});
    ASSERT_EQ(delegate->updates.size(), 1u);
    const auto& update = delegate->updates.back();
    EXPECT_EQ(update.kind, QVCastStatusUpdateKind::Ad);
    EXPECT_EQ(update.adSequence->ads.size(), 3u);
    // The reply's pod is the same object the controller now holds as its current sequence.
    EXPECT_EQ(update.adSequence, controller()->currentAdSequence());
    EXPECT_TRUE(update.ad);
}

TEST_F(QVPlayerCastControllerTest, OnlyThePlayerThatSetCastingUpClearsIt) {
    castEpisode(600);
    const auto successor = std::make_shared<QVPlayerCastOwner>();
    // The successor sets up the same episode from 700 seconds and becomes the owner.
    QVPlayerCastController::createSessionWithVideo(episode(), 700, successor);
    QVPlayerCastController::commencePlayback();
    receiver->requests.clear();
    // The old player goes after its successor has set casting up: the receiver plays on.
    QVPlayerCastController::clearSession(owner);
    EXPECT_TRUE(receiver->requests.empty());
    EXPECT_TRUE(controller()->video());
    QVPlayerCastController::clearSession(successor);
    // The owner's clear sends a single stop and drops the video.
    EXPECT_THAT(receiver->requests, ElementsAre("stop"));
    EXPECT_FALSE(controller()->video());
    // Its media status no longer reaches the player.
    receiver->reportStatus(CastMediaPlayerState::Idle);
    EXPECT_THAT(delegate->events, ElementsAre("started", "ready"));
}

TEST_F(QVPlayerCastControllerTest, WithCastingSwitchedOffNothingIsLoaded) {
    // Casting is switched off after the constructor allowed it. The session still starts, but
    // nothing is loaded and no cast button is added.
    allowCasting(false);
    castEpisode(600);
    EXPECT_TRUE(receiver->loads.empty());
    auto view = std::make_shared<UIView>(CGRect{0, 0, 44, 44});
    QVPlayerCastController::addCastButtonToView(*view);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(QVPlayerCastControllerTest, StopCastingEndsTheSessionButLeavesTheReceiverRunning) {
    castEpisode(600);
    QVPlayerCastController::stopCasting(owner);
    // The media is stopped before the session is ended.
    EXPECT_THAT(receiver->requests, ElementsAre("stop", "load", "stop", "end"));
    EXPECT_FALSE(QVPlayerCastController::hasActiveCastSession());
    EXPECT_THAT(delegate->events, ElementsAre("started", "ready", "ended"));
    // The receiver's end() leaves its channel flag alone, so a closed channel shows the controller
    // closed it itself.
    EXPECT_FALSE(receiver->hasChannel());
}

// `inner` nested `depth` arrays deep.
std::string nestedArrays(std::size_t depth, const std::string& inner = "1") {
    // nestedArrays(3) gives "[[[1]]]".
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST_F(QVPlayerCastControllerTest, DeepMessagesAreIgnoredAndLoggedByTypeAndSize) {
    castEpisode(600);
    // 100000 levels deep, far beyond the nesting limit the comment below refers to.
    const auto deep = nestedArrays(100000);
    const std::vector<std::string> texts = {
        R"({"eventType": )" + deep + "}",
        R"({"eventType": "status-request", "eventSubType": )" + deep + "}",
        R"({"eventType": "content-progress", "currentTime": )" + deep + "}",
        // Within the limit but malformed: the log names it without printing it.
        R"({"eventType": "content-progress", "currentTime": )" + nestedArrays(20, "\"x\"") +
            ", \"padding\": \"" + std::string(5000, 'p') + "\"}",
    };
    // Logging is verbose and captured only while these texts are sent.
    VerboseLogging verbose;
    LogCapture log;
    for (const auto& text : texts) {
        receiver->sendRaw(text);
    }
    EXPECT_THAT(delegate->events, ElementsAre("started", "ready"));
    EXPECT_TRUE(delegate->updates.empty());
    EXPECT_THAT(log.text(),
                HasSubstr(fmt::format("no JSON object is ignored ({} bytes)", texts[0].size())));
    // The fourth text is logged by event type and size, and the 5000-character padding must not
    // appear.
    EXPECT_THAT(log.text(),
                HasSubstr(fmt::format("\"content-progress\", {} bytes", texts[3].size())));
    EXPECT_THAT(log.text(), Not(HasSubstr("ppppp")));
}

// Duplicates of an end, as the receiver may repeat it: the first counts, the rest wait for the
// receiver's next load.
TEST_F(QVPlayerCastControllerTest, AnEndCountsOncePerLoad) {
    struct Case {
        json end;
        // Counts how many ends the delegate heard for this kind of message.
        std::function<std::size_t(const CastDelegateRecorder&)> heard;
    };
    const std::vector<Case> cases = {
        {{{"eventType", "content-end"}},
         [](const CastDelegateRecorder& recorder) {
             return static_cast<std::size_t>(
                 std::count(recorder.events.begin(), recorder.events.end(), "end"));
         }},
        {{{"eventType", "status-request"}, {"eventSubType", "complete"}},
         [](const CastDelegateRecorder& recorder) { return recorder.updates.size(); }},
    };
    castEpisode(600);
    for (const auto& [end, heard] : cases) {
        SCOPED_TRACE(end.dump());
        delegate->events.clear();
        delegate->updates.clear();
        // Five identical ends in a row count once.
        for (int repeat = 0; repeat < 5; ++repeat) {
            receiver->send(end);
        }
        EXPECT_EQ(heard(*delegate), 1u);
        // The next video loads: its end counts again.
        loadEpisode(0);
        receiver->send(end);
        EXPECT_EQ(heard(*delegate), 2u);
        // A fresh load leaves the next case starting unblocked.
        loadEpisode(0);
    }
}

TEST_F(QVPlayerCastControllerTest, ReceiverPositionsPastTheEndAreTakenAsTheEnd) {
    castEpisode(600);
    // 3000 is past the 2640-second duration, and 1e308 is near the largest double. Both are
    // capped.
    for (const double seconds : {3000.0, 1e308}) {
        receive({{"eventType", "content-progress"}, {"currentTime", seconds}});
        receive({{"eventType", "status-request"},
                 {"eventSubType", "progress"},
                 {"currentTime", seconds}});
    }
    // Each content-progress gives one progress of 2640. Each status reply gives an update at 2640,
    // two of each over the two passes.
    EXPECT_THAT(delegate->progress, ElementsAre(2640, 2640));
    ASSERT_EQ(delegate->updates.size(), 2u);
    EXPECT_EQ(delegate->updates[0].currentTime, 2640);
    EXPECT_EQ(delegate->updates[1].currentTime, 2640);
}

TEST_F(QVPlayerCastControllerTest, TheReceiversPodEndsWithItsSession) {
    castEpisode(600);
    receive({{"eventType", "ad-pod-started"}, {"totalAds", 3}});
    ASSERT_TRUE(controller()->currentAdSequence());
    // The receiver ends the session on its own, and the pod is cleared with it.
    receiver->end(std::nullopt);
    EXPECT_FALSE(controller()->currentAdSequence());
}

}  // namespace
}  // namespace lumora::test
