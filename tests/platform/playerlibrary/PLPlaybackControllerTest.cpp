/*
 * Drives a PLPlaybackController, built with the shared manager's ad-insertion session provider,
 * against the scenario's media server and checks the order of the callbacks its consumers receive.
 * Recorder logs each callback except progress as a short string, so tests compare whole sequences.
 * start() sets the manager's event order, wires the recorder as delegate and a
 * PLAdDisplayContainer as consumer, loads hl-s01e01 and pumps until the first callbacks arrive.
 * takeEvents() empties the log, so each step checks only what it caused.
 */
#include "platform/playerlibrary/PLPlaybackController.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/media/AVError.h"
#include "platform/playerlibrary/PLAdDisplayContainer.h"
#include "platform/playerlibrary/PLPlaybackManager.h"
#include "platform/ui/UILabel.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Writes down what it hears; progress apart, as it comes twice a second.
class Recorder : public PLPlaybackSessionConsumer {
  public:
    void playbackControllerDidAdvanceToPlaybackSession(PLPlaybackController&,
                                                       const Session& session) override {
        sessions.push_back(session);
        events.push_back("advance");
    }
    void playbackControllerDidReceiveLifecycleEvent(PLPlaybackController&, const Session&,
                                                    const PLLifecycleEvent& event) override {
        // The eventType loses its kPLLifecycleEvent prefix, so a Ready event is logged as Ready.
        // The whole event is kept for tests that read its session or error.
        events.push_back(event.eventType.substr(std::string("kPLLifecycleEvent").size()));
        lastEvent = event;
    }
    void playbackControllerDidChangeDuration(PLPlaybackController&, const Session&,
                                             double duration) override {
        events.push_back(fmt::format("duration {}", duration));
    }
    void playbackControllerDidProgressTo(PLPlaybackController&, const Session&,
                                         double position) override {
        progress.push_back(position);
    }
    void playbackControllerDidEnterAdSequence(PLPlaybackController&, const Session&,
                                              const std::shared_ptr<PLAdSequence>& pod) override {
        sequence = pod;
        // The pod is remembered so the ad callbacks that follow can number their ad within it.
        events.push_back(fmt::format("enter pod {}", pod->beginTime.seconds()));
    }
    void playbackControllerDidEnterAd(PLPlaybackController&, const Session&,
                                      const std::shared_ptr<PLAd>& ad) override {
        // Logs the ad's 1-based place, so the second of two pre-roll ads logs as "ad 2 of 2". It
        // relies on playbackControllerDidEnterAdSequence having run first, since both sequence and
        // the found index are dereferenced.
        events.push_back(
            fmt::format("ad {} of {}", *sequence->indexOfAd(ad.get()) + 1, sequence->ads.size()));
    }
    void playbackControllerDidExitAd(PLPlaybackController&, const Session&,
                                     const std::shared_ptr<PLAd>&) override {
        events.push_back("ad ends");
    }
    void playbackControllerDidExitAdSequence(PLPlaybackController&, const Session&,
                                             const std::shared_ptr<PLAdSequence>& pod) override {
        events.push_back(fmt::format("exit pod {}", pod->beginTime.seconds()));
    }

    std::vector<std::string> events;
    std::vector<double> progress;
    std::vector<Session> sessions;
    std::shared_ptr<PLAdSequence> sequence;
    std::optional<PLLifecycleEvent> lastEvent;
};

class PLPlaybackControllerTest : public MediaScenario {
  protected:
    // hl-s01e01: 2640 s with cue points at 0, 818 and 1690; a pre-roll of 10 s + 6 s and
    // mid-rolls of 10 s + 6 s + 8 s.
    void start(PLEventOrder order = {}) {
        // Every call to start() sets the shared manager's order afresh, the default {} included,
        // before the controller is made.
        PLPlaybackManager::sharedManager().eventOrder = order;
        controller = PLPlaybackManager::sharedManager().createPlaybackController(
            PLPlaybackManager::sharedManager().createAdInsertionSessionProvider());
        controller->delegate = recorder;
        overlay = std::make_shared<UIView>(CGRect{{0, 0}, {568, 320}});
        container =
            std::make_shared<PLAdDisplayContainer>(overlay, std::vector<std::shared_ptr<UIView>>{});
        controller->addSessionConsumer(container);
        video = PLVideo::videoWithURL(url("once/hl-s01e01/master.m3u8?deviceId=DEVICE&adId=REVW"));
        controller->setVideos({video});
        controller->play();
        // pump lets the session be built and the first callbacks arrive.
        pump();
    }
    double streamTime() const {
        // This is a position in the stream as played, adverts included, unlike the content times
        // that progress reports.
        return controller->currentSession()->player()->currentTime().seconds();
    }
    std::vector<std::string> takeEvents() { return std::exchange(recorder->events, {}); }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<PLPlaybackController> controller;
    std::shared_ptr<UIView> overlay;
    std::shared_ptr<PLAdDisplayContainer> container;
    std::shared_ptr<PLVideo> video;
};

TEST_F(PLPlaybackControllerTest, AContainerDroppedDuringAnAdvertTakesItsBandAlong) {
    start();
    ASSERT_NE(container->adBand(), nullptr);
    controller->removeSessionConsumer(container);
    // Dropping the last owner of the container while its band is shown must also remove the band
    // from the overlay.
    container.reset();
    EXPECT_TRUE(overlay->subviews().empty());
}

TEST_F(PLPlaybackControllerTest, TheAdStreamPlaysItsPodsAtTheVideosCuePoints) {
    start();
    EXPECT_THAT(takeEvents(),
                ElementsAre("advance", "Ready", "duration 2640", "enter pod 0", "ad 1 of 2"));
    ASSERT_EQ(video->cuePoints.array().size(), 3u);
    EXPECT_EQ(video->cuePoints.cuePointsAtTime(CMTime::make(818, 1)).size(), 1u);
    // 1690000/1000 is 1690 s, the third cue point, which sits at index 2.
    EXPECT_EQ(video->cuePoints.indexOfFirstCuePointAtTime(CMTime::make(1690000, 1000)), 2u);
    // 817 s is one second short of the 818 cue point, so nothing matches.
    EXPECT_TRUE(video->cuePoints.cuePointsAtTime(CMTime::make(817, 1)).empty());
    ASSERT_NE(container->adBand(), nullptr);
    EXPECT_EQ(container->adBand()->superview(), overlay.get());

    // 16.2 s covers the 10 s + 6 s pre-roll with a little to spare, so both ads and the pod end.
    play(16.2);
    EXPECT_THAT(takeEvents(), ElementsAre("ad ends", "ad 2 of 2", "ad ends", "exit pod 0"));
    EXPECT_EQ(container->adBand(), nullptr);
    ASSERT_FALSE(recorder->progress.empty());
    // Progress is in content time, so just after the pre-roll it reads near 0.
    EXPECT_NEAR(recorder->progress.back(), 0, 0.11);

    bool sought = false;
    // Seeking to 816 s lands two seconds before the 818 cue point. Playing 12.2 s then crosses
    // into the mid-roll and past its first 10 s ad, which is why "ad 2 of 3" is the last event.
    controller->pluginSeekToTime(816, [&](bool finished) { sought = finished; });
    pump();
    EXPECT_TRUE(sought);
    play(12.2);
    EXPECT_THAT(takeEvents(), ElementsAre("enter pod 818", "ad 1 of 3", "ad ends", "ad 2 of 3"));
    // Seeking is refused while an ad plays.
    EXPECT_FALSE(controller->pluginCanSeekNow());
    // The last progress before the pod, half a second before it.
    EXPECT_NEAR(recorder->progress.back(), 817.5, 0.11);
}

TEST_F(PLPlaybackControllerTest, ASeekDuringThePreRollIsRefusedWithNoOrNeverAnswered) {
    // Runs once with refused seeks answered false and once with the completion never called.
    // Either way the player stays at 0.
    for (const bool completes : {true, false}) {
        start({.refusedSeekCompletes = completes});
        EXPECT_FALSE(controller->pluginCanSeekNow());
        int answers = 0;
        bool finished = true;
        controller->pluginSeekToTime(95, [&](bool done) {
            ++answers;
            finished = done;
        });
        pump();
        EXPECT_EQ(answers, completes ? 1 : 0);
        // finished starts as true, so when no completion runs, completes is what keeps this check
        // from failing.
        EXPECT_FALSE(finished && completes);
        EXPECT_NEAR(streamTime(), 0, 1e-6);
    }
}

TEST_F(PLPlaybackControllerTest, TheOrderOfReadyDurationAndThePreRollIsChosen) {
    const struct {
        PLEventOrder order;
        std::vector<std::string> events;
    } cases[] = {
        {{}, {"advance", "Ready", "duration 2640", "enter pod 0", "ad 1 of 2"}},
        {{.durationBeforeReady = true},
         {"advance", "duration 2640", "Ready", "enter pod 0", "ad 1 of 2"}},
        {{.prerollBeforeReady = true},
         {"advance", "enter pod 0", "ad 1 of 2", "Ready", "duration 2640"}},
    };
    for (const auto& test : cases) {
        // Each case gets a fresh recorder, since start() reuses the fixture's recorder as
        // delegate.
        recorder = std::make_shared<Recorder>();
        start(test.order);
        EXPECT_EQ(takeEvents(), test.events);
    }
}

TEST_F(PLPlaybackControllerTest, AResumeAfterThePreRollGoesOnFromTheContentTime) {
    start();
    play(16.2);
    takeEvents();
    controller->pause();
    // The resume takes content time, so 95 s maps to stream time 95 + 16.
    controller->resumeVideoAtTime(95, true);
    pump();
    // A single ResumeComplete arrives, on the same session, and afterwards the player runs at rate
    // 1.
    EXPECT_THAT(takeEvents(), ElementsAre("ResumeComplete"));
    EXPECT_EQ(recorder->lastEvent->session, controller->currentSession());
    // The mid-rolls lie beyond: only the pre-roll's 16 s come before.
    EXPECT_EQ(streamTime(), 95 + 16);
    EXPECT_EQ(controller->currentSession()->player()->rate(), 1);
    play(1);
    // One second of play moves content progress from 95 to about 96.
    EXPECT_NEAR(recorder->progress.back(), 96, 0.11);
}

TEST_F(PLPlaybackControllerTest, AfterAFailureAResumeBuildsANewSession) {
    for (const bool sendsReady : {false, true}) {
        server->media().faults().set("hl-s01e01", {.failingSegment = 2});
        recorder = std::make_shared<Recorder>();
        start({.resumeSendsReady = sendsReady});
        // This plays past the 16 s pre-roll and 4.2 s into content, where the failing segment must
        // make playback fail.
        play(16.2 + 4.2);
        const auto failed = controller->currentSession();
        EXPECT_EQ(takeEvents().back(), "Fail");
        EXPECT_EQ(recorder->lastEvent->error->domain, AVFoundationErrorDomain);

        server->media().faults().clear();
        // Resuming after the failure builds a new session, so an advance comes first, and Ready
        // follows it only when resumeSendsReady is set. Content time 4 s sits at stream time 20,
        // after the pre-roll.
        controller->resumeVideoAtTime(4, true);
        pump();
        const auto expected = sendsReady
                                  ? std::vector<std::string>{"advance", "Ready", "ResumeComplete"}
                                  : std::vector<std::string>{"advance", "ResumeComplete"};
        EXPECT_EQ(takeEvents(), expected);
        EXPECT_NE(recorder->lastEvent->session, failed);
        EXPECT_EQ(recorder->lastEvent->session, controller->currentSession());
        // The failed session is terminated rather than reused.
        EXPECT_TRUE(failed->isTerminated());
        EXPECT_EQ(streamTime(), 4 + 16);
    }
}

TEST_F(PLPlaybackControllerTest, AResumeThatCannotBuildASessionFails) {
    server->media().faults().set("hl-s01e01", {.adServiceFails = true});
    start();
    EXPECT_EQ(takeEvents().back(), "Fail");
    controller->resumeVideoAtTime(30, true);
    pump();
    EXPECT_THAT(takeEvents(), ElementsAre("ResumeFail"));
    // The ad service's HTTP status travels in the error's userInfo.
    EXPECT_EQ(recorder->lastEvent->error->userInfo["statusCode"], 500);
}

TEST_F(PLPlaybackControllerTest, AnAdServiceThatFailsFailsThePlaybackBeforeAnySession) {
    server->media().faults().set("hl-s01e01", {.adServiceFails = true});
    start();
    EXPECT_THAT(takeEvents(), ElementsAre("Fail"));
    // No session exists yet, so the Fail carries a null session.
    EXPECT_EQ(recorder->lastEvent->session, nullptr);
    EXPECT_EQ(recorder->lastEvent->error->code, AVErrorContentIsUnavailable);
}

TEST_F(PLPlaybackControllerTest, TheDelegateIsReadWhenACallbackIsDelivered) {
    // The controller is built here without start(), so the test can act between the queuing and
    // the delivery of callbacks.
    PLPlaybackManager::sharedManager().eventOrder = {.resumeMakesNewSession = true};
    controller = PLPlaybackManager::sharedManager().createPlaybackController(
        PLPlaybackManager::sharedManager().createAdInsertionSessionProvider());
    auto consumer = std::make_shared<Recorder>();
    controller->delegate = recorder;
    controller->addSessionConsumer(consumer);
    controller->setVideos({PLVideo::videoWithURL(url("once/hl-s01e01/master.m3u8?deviceId=D"))});
    // Waits until a callback is queued but not yet delivered.
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return controller->queuedCallbackCount() > 0; }, 10));
    // Gone before the advance it was owed is delivered.
    const std::weak_ptr<Recorder> gone = recorder;
    // The controller must not keep the delegate alive. Once the test's reference goes, gone
    // expires, yet the consumer still gets its advance.
    recorder.reset();
    pump();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(consumer->events.front(), "advance");

    // Callbacks queued for a session that is then terminated are dropped.
    consumer->events.clear();
    const auto first = controller->currentSession();
    // With resumeMakesNewSession set, this resume replaces the session. Its callbacks are queued
    // before pump delivers them.
    controller->resumeVideoAtTime(30, false);
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return controller->currentSession() != first; }, 10));
    ASSERT_GT(controller->queuedCallbackCount(), 0u);
    // Terminating the session those callbacks belong to must drop them from the queue unseen.
    controller->currentSession()->terminate();
    pump();
    EXPECT_THAT(consumer->events, IsEmpty());
    EXPECT_EQ(controller->queuedCallbackCount(), 0u);
}

}  // namespace
}  // namespace lumora::test
