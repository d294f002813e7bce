/*
 * Drives AVPlayer and AVPlayerItem against the media devserver through MediaScenario, checking
 * status and buffering flags, time, seeks, end and failure notices, server faults and live
 * channels. Each test calls load() to build an item and player and count that item's end and
 * failure notices, then pump() so the first playlists and segments arrive before playing. Playback
 * time moves only when play() or runAhead() steps the manual clock by 0.1 s. play() lets every
 * transfer finish after each step, while runAhead() runs the loop once, so a slow segment can
 * still be missing when time reaches it.
 */
#include "platform/media/AVPlayer.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include <gmock/gmock.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVError.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {
namespace {

using testing::ElementsAre;

class AVPlayerTest : public MediaScenario {
  protected:
    // hl-x01: 140 s, no cue points.
    std::shared_ptr<AVPlayer> load(const std::string& path = "vod/hl-x01/master.m3u8") {
        // Tests with no load() call leave item and player null, and now() dereferences item, so
        // load() must come first.
        item = AVPlayerItem::playerItemWithURL(url(path));
        player = AVPlayer::playerWithPlayerItem(item);
        ends = NSNotificationCenter::defaultCenter().observe(
            AVPlayerItemDidPlayToEndTimeNotification, item,
            [this](const NSNotification&) { ++endCount; });
        failures = NSNotificationCenter::defaultCenter().observe(
            AVPlayerItemFailedToPlayToEndTimeNotification, item,
            [this](const NSNotification&) { ++failureCount; });
        return player;
    }
    double now() const { return item->currentTime().seconds(); }
    // Lets the clock run without waiting for the network.
    void runAhead(double seconds) {
        // The 1e-9 margin stops float drift from adding a step: thirty additions of 0.1 give
        // 2.9999999999999996, still below 3, so without the margin a 31st step would run.
        for (double passed = 0; passed < seconds - 1e-9; passed += 0.1) {
            clock.advance(0.1);
            // A zero timeout handles only what is ready now, unlike pump(), so a segment still in
            // flight stays unloaded and the buffer can run dry.
            RunLoop::main().runOnce(0);
        }
    }

    std::shared_ptr<AVPlayerItem> item;
    std::shared_ptr<AVPlayer> player;
    NSNotificationCenter::Observation ends;
    NSNotificationCenter::Observation failures;
    // Incremented by the observers made in load() and never reset, so they add up across several
    // load() calls in one test.
    int endCount = 0;
    int failureCount = 0;
};

TEST_F(AVPlayerTest, AFreshItemIsUnknownAndEmptyThenReadyWithItsFirstSegmentsLoaded) {
    load();
    std::vector<std::string> heard;
    const auto record = [&](const NSKeyValueChange& change) {
        heard.push_back(change.keyPath + "=" + std::to_string(change.longValue()));
    };
    // Initial makes each observer report its value at registration, which gives the first three
    // entries before anything has loaded.
    const unsigned options = NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial;
    auto status = item->addObserver("status", options, record);
    auto empty = item->addObserver("playbackBufferEmpty", options, record);
    auto keepsUp = item->addObserver("playbackLikelyToKeepUp", options, record);
    // Before loading, the time is invalid rather than zero.
    EXPECT_FALSE(item->currentTime().isValid());
    pump();
    EXPECT_THAT(heard,
                ElementsAre("status=0", "playbackBufferEmpty=1", "playbackLikelyToKeepUp=0",
                            "status=1", "playbackBufferEmpty=0", "playbackLikelyToKeepUp=1"));
    EXPECT_EQ(player->status(), AVPlayerStatus::ReadyToPlay);
    EXPECT_EQ(now(), 0);
    EXPECT_EQ(item->duration().seconds(), 140);
    ASSERT_EQ(item->loadedTimeRanges().size(), 1u);
    // One loaded range, exactly kBufferAhead long, before play has started.
    EXPECT_EQ(item->loadedTimeRanges()[0].duration.seconds(), AVPlayerItem::kBufferAhead);
    EXPECT_EQ(item->currentTitle(), "Making Harbour Lights");
}

TEST_F(AVPlayerTest, TimeAdvancesWithTheClockWhilePlayingAndObserversHearEverySecond) {
    load();
    pump();
    std::vector<double> ticks;
    // 1000 over a timescale of 1000 is one second.
    const auto observer = player->addPeriodicTimeObserverForInterval(
        CMTime::make(1000, 1000),
        [&](CMTime time) { ticks.push_back(std::floor(time.seconds())); });
    player->play();
    play(3);
    EXPECT_NEAR(now(), 3, 1e-6);
    // Ticks at 0, 1, 2 and 3: one as play starts, then one per whole second, floored because the
    // clock moves in 0.1 s steps.
    EXPECT_THAT(ticks, ElementsAre(0, 1, 2, 3));
    player->pause();
    play(2);
    EXPECT_NEAR(now(), 3, 1e-6);
    EXPECT_EQ(ticks.size(), 5u);  // once more as it stopped
    player->removeTimeObserver(observer);
    EXPECT_EQ(player->timeObserverCount(), 0u);
}

TEST_F(AVPlayerTest, ALaterSeekFinishesTheEarlierWithNo) {
    load();
    pump();
    std::vector<std::pair<int, bool>> done;
    player->seekToTime(CMTime::make(60, 1),
                       [&](bool finished) { done.emplace_back(60, finished); });
    // The second seek comes before any pump, so the first one's handler gets false and only the 90
    // s seek finishes with true.
    player->seekToTime(CMTime::make(90, 1),
                       [&](bool finished) { done.emplace_back(90, finished); });
    pump();
    EXPECT_THAT(done, ElementsAre(std::make_pair(60, false), std::make_pair(90, true)));
    EXPECT_EQ(now(), 90);
    EXPECT_EQ(item->currentTitle(), "Making Harbour Lights");
}

TEST_F(AVPlayerTest, PlayingToTheEndPostsTheEndOnceAndStops) {
    load();
    pump();
    // Start 4 s before the 140 s end; six seconds of play overrun it by 2 s, yet time holds at
    // 140, the end posts once and the rate drops to 0.
    player->seekToTime(CMTime::make(136, 1));
    pump();
    player->play();
    play(6);
    EXPECT_EQ(now(), 140);
    EXPECT_EQ(endCount, 1);
    EXPECT_EQ(player->rate(), 0);
}

// A screen that closes at the end drops the player's item from inside the notification.
TEST_F(AVPlayerTest, AnEndObserverMayReleaseTheItemAndThePlayerStopsCleanly) {
    load();
    pump();
    player->seekToTime(CMTime::make(136, 1));
    pump();
    // The weak pointer shows the item is freed once the handler drops both the fixture's pointer
    // and the player's hold.
    const std::weak_ptr<AVPlayerItem> watched = item;
    const auto closing = NSNotificationCenter::defaultCenter().observe(
        AVPlayerItemDidPlayToEndTimeNotification, item, [this](const NSNotification&) {
            item.reset();
            player->replaceCurrentItemWithPlayerItem(nullptr);
        });
    player->play();
    play(6);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(player->currentItem(), nullptr);
}

TEST_F(AVPlayerTest, AStalledSegmentEmptiesTheBufferUntilItArrives) {
    // With 2 s segments, segment 3 starts at 6 s and comes 3 s late.
    server->media().faults().set("hl-x01", {.stalledSegment = 3, .stallSeconds = 3});
    load();
    // Waits up to 10 s for segments 0 to 2, the first 6 s, before playing.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            const auto ranges = item->loadedTimeRanges();
            return !ranges.empty() && ranges[0].duration.seconds() >= 6;
        },
        10));
    player->play();
    // Seven seconds of clock without pumping leave playback stuck at 6 s with the buffer empty.
    runAhead(7);
    EXPECT_EQ(now(), 6);
    EXPECT_TRUE(item->playbackBufferEmpty());
    EXPECT_FALSE(item->playbackLikelyToKeepUp());
    // Once the late segment arrives, the flags flip back and time resumes from 6.
    pump();
    EXPECT_FALSE(item->playbackBufferEmpty());
    EXPECT_TRUE(item->playbackLikelyToKeepUp());
    play(1);
    EXPECT_NEAR(now(), 7, 1e-6);
}

TEST_F(AVPlayerTest, ASegmentThatFailsStopsPlaybackWhenItIsReached) {
    server->media().faults().set("hl-x01", {.failingSegment = 2});
    load();
    pump();
    // The item still becomes ReadyToPlay; the failure shows only when playback reaches segment 2
    // at 4 s.
    EXPECT_EQ(item->status(), AVPlayerItemStatus::ReadyToPlay);
    player->play();
    play(5);
    EXPECT_EQ(now(), 4);
    EXPECT_EQ(item->status(), AVPlayerItemStatus::Failed);
    EXPECT_EQ(failureCount, 1);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(item->error()->code, AVErrorContentIsUnavailable);
}

TEST_F(AVPlayerTest, AStreamThatCannotStartFailsWithoutTheFailedToPlayNotice) {
    const struct {
        const char* path;
        int failSegment;
    } cases[] = {{"vod/no-such-video/master.m3u8", -1}, {"vod/hl-x01/master.m3u8", 0}};
    for (const auto& test : cases) {
        server->media().faults().clear();
        if (test.failSegment >= 0) {
            server->media().faults().set("hl-x01", {.failingSegment = test.failSegment});
        }
        load(test.path);
        pump();
        EXPECT_EQ(item->status(), AVPlayerItemStatus::Failed) << test.path;
        EXPECT_EQ(player->status(), AVPlayerStatus::Failed);
        EXPECT_EQ(item->error()->domain, AVFoundationErrorDomain);
        // failureCount is never reset between passes, so 0 here means neither case posted the
        // notice.
        EXPECT_EQ(failureCount, 0);
    }
}

TEST_F(AVPlayerTest, APlaylistThatStopsLeavesThePlayerWaitingAtItsLastSegment) {
    // Segment 3 ends at 8 s and the playlist is never final: the item has no numeric duration,
    // posts no end and keeps reloading the variant playlist.
    server->media().faults().set("hl-x01", {.lastSegment = 3});
    load();
    pump();
    player->play();
    play(10);
    EXPECT_EQ(now(), 8);
    EXPECT_TRUE(item->playbackBufferEmpty());
    EXPECT_EQ(endCount, 0);
    EXPECT_FALSE(item->duration().isNumeric());
    EXPECT_GE(server->requestCount("/media/vod/hl-x01/low/index.m3u8"), 4);
}

TEST_F(AVPlayerTest, ALiveChannelStartsNearItsEdgeAndFollowsTheWindow) {
    load("live/vela-one/master.m3u8");
    pump();
    EXPECT_TRUE(item->isLive());
    EXPECT_TRUE(item->duration().isValid());
    EXPECT_FALSE(item->duration().isNumeric());
    // Six segments of 2 s listed; it starts three from the end.
    EXPECT_EQ(now(), 6);
    EXPECT_EQ(item->currentTitle(), "Morning News");
    const int loads = server->requestCount("/media/live/vela-one/low/index.m3u8");
    player->play();
    play(4.1);
    // More requests than before playing show the live playlist being reloaded.
    EXPECT_GT(server->requestCount("/media/live/vela-one/low/index.m3u8"), loads);
    EXPECT_NEAR(now(), 10.1, 1e-6);
}

TEST_F(AVPlayerTest, ATimeObserverGoesBackOnlyToThePlayerThatMadeIt) {
    load();
    const auto other = AVPlayer::playerWithPlayerItem(nullptr);
    const auto observer =
        player->addPeriodicTimeObserverForInterval(CMTime::make(1, 1), [](CMTime) {});
    // Removing through another player throws and leaves the owner's count at 1.
    EXPECT_THROW(other->removeTimeObserver(observer), std::logic_error);
    EXPECT_EQ(player->timeObserverCount(), 1u);
    bool finished = true;
    // A player with no item finishes the seek with false; drain() runs the posted handler.
    other->seekToTime(CMTime::make(1, 1), [&](bool done) { finished = done; });
    RunLoop::main().drain();
    EXPECT_FALSE(finished);
    EXPECT_FALSE(other->currentTime().isValid());
}

}  // namespace
}  // namespace lumora::test
