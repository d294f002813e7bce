/*
 * Drives a CastReceiver through the CastScenario fixture: connect, load, messages sent on the
 * receiver's namespace, and a manual clock advanced tick by tick. It checks the receiver's phases
 * and its ad pods. It also checks the messages and media statuses recorded for the sender side,
 * and how seeks, status requests, pause and play, stop, session end and reconnection affect
 * playback. Malformed or foreign messages must be counted as rejected and change nothing.
 */
#include "platform/cast/CastReceiver.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "tests/platform/cast/CastScenario.h"

using nlohmann::json;
using testing::ElementsAre;

namespace lumora::test {
namespace {

class CastReceiverTest : public CastScenario {
  protected:
    // Lets `seconds` of the receiver's clock pass, in its own steps.
    void play(double seconds) {
        // The 1e-9 slack stops floating rounding from adding a tick: if the interval were 0.1,
        // thirty steps sum to 2.9999999999999996, which is still below 3 without the slack and
        // would run a 31st tick.
        for (double passed = 0; passed < seconds - 1e-9; passed += CastReceiver::kTickInterval) {
            clock.advance(CastReceiver::kTickInterval);
            // Pumping after each tick lets the receiver's scheduled playback step and its messages
            // run at that moment of the clock.
            pump();
        }
    }
};

TEST_F(CastReceiverTest, ALoadAt600SkipsThePrerollReportsProgressAndPlaysTheMidroll) {
    connect();
    load("hl-s01e01", 600);
    EXPECT_EQ(receiver->mediaLoadCount(), 1u);
    EXPECT_EQ(receiver->loadedMedia()->customData["startTime"], 600);
    EXPECT_EQ(receiver->loadedMedia()->customData["showId"], "");
    // Starting at 600 is past the pre-roll, so the receiver goes straight to content, and the only
    // message so far is player-ready.
    EXPECT_EQ(receiver->phase(), CastReceiverPhase::Content);
    EXPECT_EQ(receiver->contentTime(), 600);
    EXPECT_EQ(receiver->duration(), 2640);
    EXPECT_THAT(recorder->eventTypes(), ElementsAre("player-ready"));
    ASSERT_FALSE(recorder->statuses.empty());
    EXPECT_EQ(recorder->statuses.back().playerState, CastMediaPlayerState::Playing);

    play(3);
    // Three seconds of play add three messages after player-ready, the last one reporting progress
    // at 603.
    ASSERT_EQ(recorder->messages.size(), 4u);
    EXPECT_EQ(recorder->messages.back(),
              json({{"eventType", "content-progress"}, {"currentTime", 603.0}}));

    // The mid-roll at 818 s: three adverts of 10, 6 and 8 seconds.
    recorder->messages.clear();
    // 818 - 603 = 215 seconds bring content to the mid-roll at 818, which is pod index 1; the
    // pre-roll at the start is pod 0.
    play(818 - 603);
    EXPECT_EQ(receiver->podIndex(), 1u);
    EXPECT_EQ(recorder->messages.back(),
              json({{"eventType", "ad-started"},
                    {"adIndex", 0},
                    {"clickthroughUrl", "https://example.com/lumora-ads/hl-s01e01-pod1-ad1"}}));
    recorder->messages.clear();
    // 10 + 6 + 8 = 24 seconds play the whole pod: the second and third adverts start, the pod
    // ends, and content resumes.
    play(24);
    EXPECT_THAT(recorder->eventTypes(),
                ElementsAre("ad-started", "ad-started", "ad-pod-ended", "content-progress"));
    EXPECT_EQ(recorder->messages[1]["adIndex"], 2);
    // Content time did not move while the adverts played, so progress resumes at 818.
    EXPECT_EQ(recorder->messages.back()["currentTime"], 818.0);
    EXPECT_EQ(receiver->phase(), CastReceiverPhase::Content);
}

TEST_F(CastReceiverTest, FromTheStartThePrerollPlaysFirst) {
    connect();
    load("hl-s01e01", 0);
    EXPECT_THAT(recorder->eventTypes(),
                ElementsAre("player-ready", "ad-pod-started", "ad-started"));
    // The pod-start message names the number of adverts in the pre-roll: two.
    EXPECT_EQ(recorder->messages[1]["totalAds"], 2);
    play(16);
    EXPECT_THAT(recorder->eventTypes(),
                ElementsAre("player-ready", "ad-pod-started", "ad-started", "ad-started",
                            "ad-pod-ended", "content-progress"));
    // After 16 seconds the pre-roll has ended and content has been reported, yet content time is
    // still 0, so adverts do not advance it.
    EXPECT_EQ(receiver->contentTime(), 0);
}

TEST_F(CastReceiverTest, SeeksAndStatusRequestsAreAnsweredFromWhereTheReceiverIs) {
    connect();
    send({{"eventType", "status-request"}});
    ASSERT_EQ(recorder->messages.size(), 1u);
    // With nothing loaded, the reply carries the idle sub-type and no currentTime field.
    EXPECT_EQ(recorder->messages[0],
              json({{"eventType", "status-request"}, {"eventSubType", "idle"}}))
        << "nothing loaded: no position";
    load("hl-s01e01", 600);
    recorder->messages.clear();
    send({{"eventType", "seek"}, {"position", 125.5}});
    // A seek back from 600 to 125.5 is accepted, and the received message is kept in messagesIn.
    EXPECT_EQ(receiver->messagesIn().back()["position"], 125.5);
    EXPECT_EQ(receiver->contentTime(), 125.5);
    send({{"eventType", "status-request"}});
    EXPECT_EQ(recorder->messages.back(), json({{"eventType", "status-request"},
                                               {"eventSubType", "progress"},
                                               {"currentTime", 125.5}}));

    // A seek past a break does not play it; a seek past the end ends the video.
    send({{"eventType", "seek"}, {"position", 1e9}});
    // Seeking past the end goes straight to Ended, sends content-end, and skips the breaks in
    // between.
    EXPECT_EQ(receiver->phase(), CastReceiverPhase::Ended);
    EXPECT_EQ(recorder->messages.back()["eventType"], "content-end");
    send({{"eventType", "status-request"}});
    EXPECT_EQ(recorder->messages.back(),
              json({{"eventType", "status-request"}, {"eventSubType", "complete"}}));
    // The status side reports the end as idle with reason Finished.
    EXPECT_EQ(recorder->statuses.back().idleReason, CastMediaPlayerIdleReason::Finished);
}

TEST_F(CastReceiverTest, MalformedMessagesAreLoggedAndIgnored) {
    connect();
    load("hl-s01e01", 600);
    const std::vector<std::pair<std::string, std::string>> messages = {
        {CastReceiver::kMessageNamespace, "not json"},
        {CastReceiver::kMessageNamespace, "[1, 2]"},
        {CastReceiver::kMessageNamespace, R"({"position": 3})"},
        {CastReceiver::kMessageNamespace, R"({"eventType": 7})"},
        {CastReceiver::kMessageNamespace, R"({"eventType": "rewind"})"},
        {CastReceiver::kMessageNamespace, R"({"eventType": "seek"})"},
        {CastReceiver::kMessageNamespace, R"({"eventType": "seek", "position": "12"})"},
        {CastReceiver::kMessageNamespace, R"({"eventType": "seek", "position": null})"},
        {CastReceiver::kMessageNamespace, R"({"eventType": "seek", "position": 1e999})"},
        {"urn:x-cast:other", R"({"eventType": "status-request"})"},
    };
    // The counter is raised before each comparison, so every one of the ten inputs must add
    // exactly one rejection.
    std::size_t rejected = 0;
    for (const auto& [protocolNamespace, message] : messages) {
        SCOPED_TRACE(message);
        receiver->receiveTextMessage(protocolNamespace, message);
        // No clock advance happens here, so content time staying at 600 shows the message itself
        // moved nothing.
        pump();
        EXPECT_EQ(receiver->rejectedMessageCount(), ++rejected);
        EXPECT_EQ(receiver->contentTime(), 600);
        EXPECT_EQ(receiver->phase(), CastReceiverPhase::Content);
    }
    // Rejected messages are not kept in messagesIn, and no reply was sent besides the earlier
    // player-ready.
    EXPECT_TRUE(receiver->messagesIn().empty());
    EXPECT_THAT(recorder->eventTypes(), ElementsAre("player-ready"));
}

TEST_F(CastReceiverTest, AFailedLoadSendsNoReadyAndReportsAnErrorStatus) {
    connect();
    // The second video exists but its ad service fails, which fails the load just as an unknown
    // video does.
    server->media().faults().set("hl-s01e02", {.adServiceFails = true});
    for (const std::string videoId : {"no-such-video", "hl-s01e02"}) {
        SCOPED_TRACE(videoId);
        load(videoId, 0);
        EXPECT_EQ(receiver->phase(), CastReceiverPhase::Failed);
        EXPECT_EQ(recorder->statuses.back().playerState, CastMediaPlayerState::Idle);
        EXPECT_EQ(recorder->statuses.back().idleReason, CastMediaPlayerIdleReason::Error);
        // A failed load sends no player-ready or other message; only the status reports idle with
        // an Error reason.
        EXPECT_TRUE(recorder->messages.empty());
    }
    // Custom data without a usable start time is refused before anything is fetched.
    CastMediaInformation media;
    media.contentID = "hl-s01e01";
    media.customData = {{"startTime", "600"}};
    sessions().currentCastSession()->remoteMediaClient()->loadMedia(media, true);
    pump();
    EXPECT_EQ(receiver->phase(), CastReceiverPhase::Failed);
    // The refused load is still counted, so the count is three: two failed loads and this one.
    EXPECT_EQ(receiver->mediaLoadCount(), 3u);
}

TEST_F(CastReceiverTest, RemoteControlAndEndingTheSessionWithOrWithoutStopping) {
    const auto session = connect();
    load("hl-s01e01", 600);
    session->remoteMediaClient()->pause();
    pump();
    play(5);
    // While paused, ticks pass but content time stays where the pause left it.
    EXPECT_EQ(receiver->contentTime(), 600) << "paused: the clock does not move the video";
    EXPECT_EQ(session->remoteMediaClient()->mediaStatus()->playerState,
              CastMediaPlayerState::Paused);
    session->remoteMediaClient()->play();
    pump();
    play(2);
    EXPECT_EQ(receiver->contentTime(), 602);

    // Ending without stopping leaves the receiver playing; with stopping, it stops.
    sessions().endSessionAndStopCasting(false);
    pump();
    play(1);
    // After ending without stopping, the receiver kept playing, adding one second to reach 603.
    EXPECT_EQ(receiver->contentTime(), 603);
    connect();
    sessions().endSessionAndStopCasting(true);
    pump();
    // Ending with stopping returns the receiver to Idle and unloads its media.
    EXPECT_EQ(receiver->phase(), CastReceiverPhase::Idle);
    EXPECT_FALSE(receiver->loadedMedia());

    const auto again = connect();
    load("hl-s01e01", 0);
    again->remoteMediaClient()->stop();
    pump();
    EXPECT_EQ(receiver->stopCount(), 1u);
    EXPECT_EQ(again->remoteMediaClient()->mediaStatus()->idleReason,
              CastMediaPlayerIdleReason::Cancelled);
    // After an explicit stop, the idle reason is Cancelled and no playback task is left on the
    // main run loop.
    EXPECT_FALSE(RunLoop::main().isScheduled("CastReceiver.playback"));
}

TEST_F(CastReceiverTest, AfterAReconnectAStatusRequestRebuildsThePod) {
    connect();
    load("hl-s01e01", 810);
    // 8 seconds of content reach the mid-roll at 818, and the first advert's 10 seconds end it, so
    // the second advert is playing.
    play(8 + 10);
    receiver->dropConnection();
    pump();
    // Two seconds pass while disconnected; the pod carries on, since it is still on the second
    // advert below.
    play(2);
    recorder->messages.clear();
    receiver->reconnect();
    pump();
    send({{"eventType", "status-request"}});
    // Only the status reply is sent after reconnecting, and it rebuilds the pod state: three
    // adverts, index 1 playing.
    EXPECT_THAT(recorder->eventTypes(), ElementsAre("status-request"));
    EXPECT_EQ(recorder->messages.back(),
              json({{"eventType", "status-request"},
                    {"eventSubType", "ad"},
                    {"totalAds", 3},
                    {"adIndex", 1},
                    {"clickthroughUrl", "https://example.com/lumora-ads/hl-s01e01-pod1-ad2"}}));
}

TEST_F(CastReceiverTest, TheReceiverEndsTheSessionWithAnError) {
    connect();
    load("hl-s01e01", 600);
    // The receiver ends the session itself with error code 40, which the sender side must see as
    // the session ending.
    receiver->endSession(NSError::errorWithDomain("CastErrorDomain", 40));
    pump();
    EXPECT_FALSE(sessions().hasConnectedCastSession());
    // The recorder lists the session and cast callbacks in order: start with a current session,
    // then end with none.
    EXPECT_THAT(recorder->events, ElementsAre("started (current)", "cast started (current)",
                                              "ended (none)", "cast ended (none)"));
    EXPECT_EQ(recorder->lastError->code, 40);
    // The receiver stays in its content phase after losing the session, as its description shows.
    EXPECT_THAT(receiver->describe(), testing::HasSubstr("Living Room TV (no session): content"));
}

}  // namespace
}  // namespace lumora::test
