/*
 * Tests of the playback session on its own. A table test drives the static transition function
 * through every pair of state and event. The stream tests build a session against the devserver's
 * plain stream, with a recording delegate. They drive it through start, pause, seek, failure and
 * tear-down, and check both the session's state and what reached the delegate. makeSession
 * replaces both the delegate and the session, so the delegate's counts start at zero each time it
 * runs.
 */
#include "app/Controllers/Player/QVPlayerPlaybackSession.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/playerlibrary/PLAdDisplayContainer.h"
#include "services/devserver/MediaRoutes.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {
namespace {

using State = QVPlayerPlaybackSession::State;
using Event = QVPlayerPlaybackSession::Event;

// Each event in each state: where it leads.
TEST(QVPlayerPlaybackSessionTest, EachEventInEachStateLeadsWhereItShould) {
    // One-letter aliases keep each row of the table on one line; note that S is Paused and K is
    // Seeking.
    constexpr State I = State::Idle, L = State::Loading, R = State::Ready, P = State::Playing,
                    S = State::Paused, K = State::Seeking, U = State::Resuming, F = State::Failed,
                    W = State::WaitingToRetry, E = State::Ended;
    // The column order for every row below.
    const std::vector<Event> events = {
        Event::Start,       Event::BecameReady,      Event::Played,          Event::Paused,
        Event::SeekBegan,   Event::SeekEndedPlaying, Event::SeekEndedPaused, Event::ResumeBegan,
        Event::ResumeEnded, Event::Failed,           Event::RetryScheduled,  Event::RetryCancelled,
        Event::Ended,       Event::TornDown};
    // Read down the columns: from every state, Start leads to Loading, TornDown to Idle and
    // RetryScheduled to WaitingToRetry. RetryCancelled moves only WaitingToRetry, to Failed. Idle
    // reacts only to Start, SeekBegan, Failed and RetryScheduled.
    const struct {
        State from;
        std::vector<State> to;  // in the order of `events`
    } rows[] = {
        // Start, BecameReady, Played, Paused, SeekBegan, SeekEnded (playing, paused),
        // ResumeBegan, ResumeEnded, Failed, RetryScheduled, RetryCancelled, Ended, TornDown
        {I, {L, I, I, I, K, I, I, I, I, F, W, I, I, I}},
        {L, {L, R, L, L, K, L, L, U, L, F, W, L, E, I}},
        {R, {L, R, P, S, K, R, R, U, R, F, W, R, E, I}},
        {P, {L, P, P, S, K, P, P, U, P, F, W, P, E, I}},
        {S, {L, S, P, S, K, S, S, U, S, F, W, S, E, I}},
        {K, {L, K, K, K, K, P, S, U, K, F, W, K, E, I}},
        {U, {L, U, U, U, U, U, U, U, P, F, W, U, U, I}},
        {F, {L, F, F, F, F, F, F, U, F, F, W, F, F, I}},
        {W, {L, W, W, W, W, W, W, U, W, W, W, F, W, I}},
        {E, {L, E, E, E, K, E, E, U, E, F, W, E, E, I}},
    };
    for (const auto& row : rows) {
        // A row of the wrong length would put its columns out of line with events, so it stops the
        // test.
        ASSERT_EQ(row.to.size(), events.size());
        for (std::size_t event = 0; event < events.size(); ++event) {
            // transition is called on the class with no session built; a failure prints the state
            // as its integer and the event as its index.
            EXPECT_EQ(QVPlayerPlaybackSession::transition(row.from, events[event]), row.to[event])
                << "state " << static_cast<int>(row.from) << ", event " << event;
        }
    }
}

// The screen's side, recorded: the states the session passed through and what it asked for.
class RecordingScreen : public QVPlayerPlaybackSessionDelegate {
  public:
    // Each state the session moves to, in order; the state it left is not kept.
    std::vector<State> states;
    int failures = 0;
    int retriesDue = 0;
    int playStateUpdates = 0;
    // Returned by playbackSessionIsCasting; nothing in these tests sets it, so it stays false.
    bool casting = false;

    void playbackSessionDidChangeState(State, State to) override { states.push_back(to); }
    // Each request builds a new ad container around a new, empty view, with an empty list of
    // views.
    std::shared_ptr<PLPlaybackSessionConsumer> playbackSessionAdDisplay() override {
        return std::make_shared<PLAdDisplayContainer>(std::make_shared<UIView>(),
                                                      std::vector<std::shared_ptr<UIView>>{});
    }
    void playbackSessionDidBuildAdStream(const std::shared_ptr<UIView>&) override {}
    void playbackSessionDidBuildPlayerLayer(const std::shared_ptr<AVPlayerLayer>&) override {}
    bool playbackSessionIsCasting() const override { return casting; }
    void playbackSessionDidChangePlayer() override {}
    void playbackSessionBecameReady() override {}
    // Counted whatever the flag says.
    void playbackSessionDidFail(bool) override { ++failures; }
    void playbackSessionRetryIsDue() override { ++retriesDue; }
    void playbackSessionRetryNow() override {}
    void playbackSessionWillResume() override {}
    void playbackSessionDidResume() override {}
    void playbackSessionDurationKnown(double) override {}
    void playbackSessionDidProgressTo(double) override {}
    void bufferingDidBegin() override {}
    void bufferingDidEnd() override {}
    void videoDidEnd() override {}
    void updatePlayPauseState() override { ++playStateUpdates; }
    void adSequenceDidBegin(const std::shared_ptr<PLAdSequence>&) override {}
    void adDidBegin(const std::shared_ptr<PLAd>&) override {}
    void adSequenceDidEnd(const std::shared_ptr<PLAdSequence>&) override {}
};

// A session on its own, with no window: the devserver's plain stream of hl-s01e01 (2640 s).
class QVPlayerPlaybackSessionStreamTest : public MediaScenario {
  protected:
    // Each test starts with a session already made.
    QVPlayerPlaybackSessionStreamTest() { makeSession(); }

    void makeSession() {
        screen = std::make_shared<RecordingScreen>();
        auto video = std::make_shared<QVVideoObject>();
        video->videoId = "hl-s01e01";
        video->duration = 2640;
        video->videoRenditions = std::make_shared<QVVideoRendition>();
        video->videoRenditions->videoCloud = std::make_shared<QVVideoCloudRendition>();
        video->videoRenditions->videoCloud->hlsUrl = url("vod/hl-s01e01/master.m3u8");
        // No resume position, so the session starts from zero.
        session = std::make_shared<QVPlayerPlaybackSession>(video, std::nullopt);
        session->setDelegate(screen);
    }

    std::shared_ptr<RecordingScreen> screen;
    std::shared_ptr<QVPlayerPlaybackSession> session;
};

TEST_F(QVPlayerPlaybackSessionStreamTest, AStreamLoadsPlaysPausesSeeksAndGoes) {
    // start moves to Loading at once, before any transfer is pumped.
    session->start();
    EXPECT_EQ(session->state(), State::Loading);
    pump();
    // pump and then play(0.5) take the stream through Ready to Playing.
    play(0.5);
    EXPECT_EQ(session->state(), State::Playing);
    session->pause();
    EXPECT_EQ(session->state(), State::Paused);
    // seekTo records the target position straight away, before the seek completes.
    session->seekTo(100, false);
    EXPECT_EQ(session->state(), State::Seeking);
    EXPECT_EQ(session->watchPosition(), 100);
    pump();
    EXPECT_EQ(session->state(), State::Playing);
    play(1);
    // One second of play after seeking to 100 gives about 101, within 1.1.
    EXPECT_NEAR(session->elapsedTime(), 101, 1.1);
    session->tearDown();
    EXPECT_EQ(session->state(), State::Idle);
    // The stream pauses as it goes.
    EXPECT_EQ(screen->states,
              (std::vector<State>{State::Loading, State::Ready, State::Playing, State::Paused,
                                  State::Seeking, State::Playing, State::Paused, State::Idle}));
}

TEST_F(QVPlayerPlaybackSessionStreamTest, AFailedStreamWaitsToRetryLongerEachTime) {
    // The first segment fails every time, so each start ends in a wait.
    server->media().faults().set("hl-s01e01", {.failingSegment = 0});
    session->start();
    pump();
    play(0.5);
    // A failure leads to WaitingToRetry rather than Failed, and the delegate hears of it once.
    EXPECT_EQ(session->state(), State::WaitingToRetry);
    EXPECT_EQ(screen->failures, 1);
    play(1);
    // The first wait is 1 s, so after play(1) the retry is due.
    EXPECT_EQ(screen->retriesDue, 1);
    // The screen restarts the stream: it fails again and waits twice as long.
    session->start();
    pump();
    play(0.5);
    EXPECT_EQ(session->state(), State::WaitingToRetry);
    // The second wait is 2 s: nothing at 1.2 s, and the second retry is due by 2.2 s.
    play(1.2);
    EXPECT_EQ(screen->retriesDue, 1);
    play(1);
    EXPECT_EQ(screen->retriesDue, 2);

    // A retry at once (the viewer's, the network's) drops the one waiting 4 s, and the waits
    // start again from 1 s.
    session->start();
    pump();
    play(0.5);
    ASSERT_EQ(session->state(), State::WaitingToRetry);
    // retryNow drops the waiting retry; as in the table, RetryCancelled takes WaitingToRetry to
    // Failed.
    session->retryNow();
    EXPECT_EQ(session->state(), State::Failed);
    // 4.5 s outlasts the dropped 4 s wait, yet no retry arrives.
    play(4.5);
    EXPECT_EQ(screen->retriesDue, 2);
    session->start();
    pump();
    // 1.2 s is enough again because the back-off has started over at 1 s.
    play(1.2);
    EXPECT_EQ(screen->retriesDue, 3);
}

// What a session started ends with it: no retry waiting and no seek under way reaches the
// screen once the stream is torn down or the session is gone.
TEST_F(QVPlayerPlaybackSessionStreamTest, NothingASessionStartedOutlivesItsStream) {
    // Four runs: the session is either torn down or released, while either waiting to retry or
    // seeking.
    for (const bool released : {false, true}) {
        for (const bool seeking : {false, true}) {
            if (!seeking) {
                // Only the retry case needs a failing stream; the seeking case needs the stream to
                // play.
                server->media().faults().set("hl-s01e01", {.failingSegment = 0});
            }
            session->start();
            pump();
            play(0.5);
            if (seeking) {
                ASSERT_EQ(session->state(), State::Playing);
                session->seekTo(100, false);
                ASSERT_EQ(session->state(), State::Seeking);
            } else {
                ASSERT_EQ(session->state(), State::WaitingToRetry);
            }
            if (released) {
                session.reset();
            } else {
                session->tearDown();
            }
            // A snapshot of what the delegate has seen at the moment the session ends.
            const auto states = screen->states;
            const int updates = screen->playStateUpdates;
            // Two seconds outlast the 1 s retry wait and give a seek time to finish; none of it
            // may reach the delegate.
            play(2);
            EXPECT_EQ(screen->retriesDue, 0) << released << seeking;
            EXPECT_EQ(screen->playStateUpdates, updates) << released << seeking;
            EXPECT_EQ(screen->states, states) << released << seeking;
            // Clears the faults and builds a new delegate and session, so the next run's counts
            // start at zero.
            server->media().faults().clear();
            makeSession();
        }
    }
}

}  // namespace
}  // namespace lumora::test
