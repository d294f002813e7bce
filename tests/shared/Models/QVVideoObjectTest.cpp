/*
 * Tests two derived results of QVVideoObject, built in memory rather than mapped. playbackType is
 * chosen by which renditions carry a URL. playedState and percentageOfVideoPlayed are worked out
 * from the attached watch record and the video's duration. The renditions helper builds a
 * QVVideoRendition whose once, videoCloud and onceHls parts are present, or given URLs, according
 * to its flags.
 */
#include "shared/Models/QVVideoObject.h"

#include <gtest/gtest.h>

namespace {

// videoCloud is always created but gets an hlsUrl only when hls is set; once exists when either
// once flag is set, but only onceWithUrl gives it a URL.
std::shared_ptr<QVVideoRendition> renditions(bool onceWithUrl, bool onceWithoutUrl, bool hls,
                                             bool onceHls = false) {
    auto rendition = std::make_shared<QVVideoRendition>();
    if (onceWithUrl || onceWithoutUrl) {
        rendition->once = std::make_shared<QVOnceRendition>();
        if (onceWithUrl) {
            rendition->once->url = NSURL::URLWithString("https://ads.test/once.m3u8");
        }
    }
    rendition->videoCloud = std::make_shared<QVVideoCloudRendition>();
    if (hls) {
        rendition->videoCloud->hlsUrl = NSURL::URLWithString("https://media.test/master.m3u8");
    }
    if (onceHls) {
        rendition->onceHls = std::make_shared<QVOnceRendition>();
        rendition->onceHls->url = NSURL::URLWithString("https://ads.test/oncehls.m3u8");
    }
    return rendition;
}

TEST(QVVideoObjectTest, PlaybackTypeFollowsTheRenditionsThatHaveAURL) {
    // Precedence: a once rendition with a URL gives Once, otherwise an HLS URL gives VideoCloud,
    // otherwise None. A once rendition without a URL neither counts for hasOnceRendition nor
    // selects Once, and onceHls on its own selects nothing.
    const struct {
        const char* name;
        std::shared_ptr<QVVideoRendition> renditions;
        QVVideoPlaybackType expected;
        bool hasOnce;
    } cases[] = {
        {"once and hls", renditions(true, false, true), QVVideoPlaybackType::Once, true},
        {"once only", renditions(true, false, false), QVVideoPlaybackType::Once, true},
        {"hls only", renditions(false, false, true), QVVideoPlaybackType::VideoCloud, false},
        {"once without url, hls", renditions(false, true, true), QVVideoPlaybackType::VideoCloud,
         false},
        {"once without url, no hls", renditions(false, true, false), QVVideoPlaybackType::None,
         false},
        {"once hls only", renditions(false, false, false, true), QVVideoPlaybackType::None, false},
        {"no renditions", nullptr, QVVideoPlaybackType::None, false},
    };
    for (const auto& c : cases) {
        QVVideoObject video;
        video.videoRenditions = c.renditions;
        EXPECT_EQ(video.playbackType(), c.expected) << c.name;
        // hasOnceRendition is checked only when renditions exist, because there is no object to
        // call it on otherwise.
        if (c.renditions) {
            EXPECT_EQ(c.renditions->hasOnceRendition(), c.hasOnce) << c.name;
        }
    }
}

TEST(QVVideoObjectTest, PlayedStateAndPercentageFollowTheWatchRecord) {
    // Worked case: position 1 of duration 4 gives 0.25 and InProgress. Complete wins over any
    // position. With a position under one second, or no position, the video is Unplayed at 0, yet
    // a negative position counts as InProgress. The percentage stays within 0 to 1: 90 of 60 gives
    // 1 and -1.5 gives 0, while a missing or zero duration gives 1.
    const struct {
        const char* name;
        bool hasRecord;
        std::optional<double> position;
        bool isComplete;
        std::optional<double> duration;
        QVVideoPlayedState state;
        double percentage;
    } cases[] = {
        {"no record", false, 30, false, 60, QVVideoPlayedState::Unplayed, 0},
        {"complete at 0", true, 0, true, 60, QVVideoPlayedState::Complete, 0},
        {"complete part-way", true, 30, true, 60, QVVideoPlayedState::Complete, 0.5},
        {"under one second", true, 0.6, false, 60, QVVideoPlayedState::Unplayed, 0},
        {"no position", true, std::nullopt, false, 60, QVVideoPlayedState::Unplayed, 0},
        {"half way", true, 30, false, 60, QVVideoPlayedState::InProgress, 0.5},
        {"one second", true, 1, false, 4, QVVideoPlayedState::InProgress, 0.25},
        {"past the end", true, 90, false, 60, QVVideoPlayedState::InProgress, 1},
        {"no duration", true, 30, false, std::nullopt, QVVideoPlayedState::InProgress, 1},
        {"zero duration", true, 30, false, 0, QVVideoPlayedState::InProgress, 1},
        {"negative position", true, -1.5, false, 60, QVVideoPlayedState::InProgress, 0},
    };
    for (const auto& c : cases) {
        QVVideoObject video;
        video.duration = c.duration;
        if (c.hasRecord) {
            // Without a record the state is Unplayed whatever the duration.
            video.history = std::make_shared<QVUserHistoryRecord>();
            video.history->currentPosition = c.position;
            video.history->isComplete = c.isComplete;
        }
        EXPECT_EQ(video.playedState(), c.state) << c.name;
        EXPECT_DOUBLE_EQ(video.percentageOfVideoPlayed(), c.percentage) << c.name;
    }
}

}  // namespace
