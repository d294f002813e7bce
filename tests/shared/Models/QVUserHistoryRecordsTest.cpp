/*
 * Tests mapping of watch records and recommendations, and how attaching a watch record to a video
 * changes its played state. A record from one fixture is assigned to a video from another. This
 * shows that played state and percentage are worked out from the record when asked, not fixed at
 * mapping time.
 */
#include "shared/Models/QVUserHistoryRecords.h"

#include <gtest/gtest.h>

#include "shared/Models/QVUserHistory.h"
#include "shared/Models/QVVideoRecommendations.h"
#include "tests/shared/Models/ModelFixtures.h"

namespace {

using namespace lumora::test;

TEST(QVUserHistoryRecordsTest, MapsWatchRecords) {
    const auto records = mapFixture<QVUserHistoryRecords>("user-history.json");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->history.size(), 3u);
    EXPECT_EQ(records->history[0]->videoId, "vid-101");
    EXPECT_EQ(records->history[0]->brightcoveId, "bc-101");
    EXPECT_EQ(records->history[0]->currentPosition, 1320);
    EXPECT_FALSE(records->history[0]->isComplete);
    EXPECT_TRUE(records->history[1]->isComplete);
    // A position under one second with no complete flag maps as given; QVVideoObject later treats
    // such a record as unplayed.
    EXPECT_EQ(records->history[2]->currentPosition, 0.6);
    EXPECT_FALSE(records->history[2]->isComplete);
}

TEST(QVUserHistoryRecordsTest, ARecordDrivesTheVideosPlayedState) {
    const auto records = mapFixture<QVUserHistoryRecords>("user-history.json");
    const auto watching = mapFixture<QVUserHistory>("user-history-watching.json");
    ASSERT_TRUE(records && watching);
    ASSERT_EQ(watching->history.size(), 2u);
    QVVideoObject& video = *watching->history[0];
    EXPECT_EQ(video.playedState(), QVVideoPlayedState::Unplayed);
    // The assignment changes playedState on the next call, and the 0.5 result means the video's
    // duration is twice the record's position of 1320.
    video.history = records->history[0];
    EXPECT_EQ(video.playedState(), QVVideoPlayedState::InProgress);
    EXPECT_DOUBLE_EQ(video.percentageOfVideoPlayed(), 0.5);
}

TEST(QVUserHistoryRecordsTest, MapsRecommendations) {
    const auto recommendations = mapFixture<QVVideoRecommendations>("video-recommended.json");
    ASSERT_TRUE(recommendations && recommendations->nextVideo);
    EXPECT_EQ(recommendations->nextVideo->videoId, "vid-102");
    EXPECT_EQ(recommendations->nextVideo->creditsCuePoint, 2640);
    EXPECT_EQ(recommendations->nextVideo->playbackType(), QVVideoPlaybackType::VideoCloud);
    ASSERT_EQ(recommendations->recommendedVideos.size(), 2u);
    EXPECT_EQ(recommendations->recommendedVideos[1]->name, "Round One");
}

}  // namespace
