/*
 * Tests the live programme guide: mapping of channels with their HLS streams and broadcasts,
 * rejection of a promote flag given as a string, and the time rules that make a broadcast active
 * or next. The broadcast helper builds broadcasts with chosen start and end dates.
 * ManualClockScope fixes the clock that QVLiveChannel reads as now, so a channel's active and next
 * broadcast can be checked at set instants.
 */
#include "shared/Models/QVLiveProgrammeGuide.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "tests/shared/Models/ModelFixtures.h"

namespace {

using namespace lumora::test;

constexpr double kTen = 1456826400;  // 2016-03-01T10:00:00Z
constexpr double kMinute = 60;
constexpr double kHour = 3600;

// A start or end given as std::nullopt stays unset, which lets the tests cover open-ended
// broadcasts.
std::shared_ptr<QVLiveBroadcast> broadcast(std::optional<double> start, std::optional<double> end) {
    auto broadcast = std::make_shared<QVLiveBroadcast>();
    if (start) {
        broadcast->startDate = NSDate(*start);
    }
    if (end) {
        broadcast->endDate = NSDate(*end);
    }
    return broadcast;
}

TEST(QVLiveProgrammeGuideTest, MapsChannelsWithTheirStreamsAndBroadcasts) {
    const auto guide = mapFixture<QVLiveProgrammeGuide>("live-epg.json");
    ASSERT_TRUE(guide);
    ASSERT_EQ(guide->channels.size(), 2u);
    const QVLiveChannel& one = *guide->channels[0];
    EXPECT_EQ(one.title, "lumora-one");
    EXPECT_EQ(one.displayName, "Lumora 1");
    EXPECT_TRUE(one.logo);
    EXPECT_TRUE(one.isActive);
    ASSERT_TRUE(one.videoRendition && one.videoRendition->videoCloud);
    EXPECT_EQ(one.videoRendition->videoCloud->hlsUrl->absoluteString(),
              "https://media.lumora.test/live/one/master.m3u8");
    ASSERT_EQ(one.broadcasts.size(), 2u);
    const QVLiveBroadcast& news = *one.broadcasts[0];
    EXPECT_EQ(news.title, "Morning News");
    EXPECT_EQ(news.duration, 60);
    EXPECT_EQ(news.startDate, NSDate(kTen));
    EXPECT_EQ(news.endDate, NSDate(kTen + kHour));
    EXPECT_TRUE(news.isPromoted);
    EXPECT_FALSE(one.broadcasts[1]->isPromoted);
    // A nested object that is absent maps to nullptr, and an absent string maps to std::nullopt.
    EXPECT_EQ(news.liveStreamRendition, nullptr);
    EXPECT_EQ(news.channelName, std::nullopt);
    EXPECT_FALSE(guide->channels[1]->isActive);
    EXPECT_TRUE(guide->channels[1]->broadcasts.empty());
}

TEST(QVLiveProgrammeGuideTest, APromoteFlagGivenAsAStringFailsTheWholeGuide) {
    nlohmann::json document = loadFixture("live-epg.json");
    // QVAppParams reads some flags from strings, but promote accepts only a number or boolean, so
    // a single string fails the whole guide.
    document["channels"][0]["broadcasts"][1]["promote"] = "true";
    EXPECT_EQ(mappingFailure<QVLiveProgrammeGuide>(document),
              "channels[0].broadcasts[1].promote: Expected a number or boolean, got string");
}

TEST(QVLiveProgrammeGuideTest, ABroadcastIsActiveBetweenItsEndsAndNextUntilItStarts) {
    const auto tenToEleven = broadcast(kTen, kTen + kHour);
    // Both ends are inclusive: the broadcast is active at 10:00 and at 11:00, but not one minute
    // after its end. It counts as next at and before its start but not once it is under way, so at
    // 10:00 it is both active and next. Without a start or an end it is neither.
    const struct {
        const char* name;
        std::shared_ptr<QVLiveBroadcast> broadcast;
        double date;
        bool active;
        bool next;
    } cases[] = {
        {"9:00", tenToEleven, kTen - kHour, false, true},
        {"10:00", tenToEleven, kTen, true, true},
        {"10:30", tenToEleven, kTen + 30 * kMinute, true, false},
        {"11:00", tenToEleven, kTen + kHour, true, false},
        {"11:01", tenToEleven, kTen + kHour + kMinute, false, false},
        {"no start", broadcast(std::nullopt, kTen + kHour), kTen, false, false},
        {"no end", broadcast(kTen, std::nullopt), kTen, false, false},
        {"no dates", broadcast(std::nullopt, std::nullopt), kTen, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.broadcast->isBroadcastActiveForDate(NSDate(c.date)), c.active) << c.name;
        EXPECT_EQ(c.broadcast->isNextBroadcastForDate(NSDate(c.date)), c.next) << c.name;
    }
}

TEST(QVLiveProgrammeGuideTest, AChannelAnswersItsActiveAndNextBroadcastsInListOrderAtNow) {
    // ManualClockScope starts now at kTen, and each case moves it with clock().set; the channel
    // methods take no date and read this clock.
    ManualClockScope clock(kTen);
    QVLiveChannel channel;
    const auto first = broadcast(kTen, kTen + kHour);
    const auto second = broadcast(kTen + kHour, kTen + 2 * kHour);
    // The leading broadcast has no start, so it is never active or next; between the other two,
    // list order decides whenever both qualify.
    channel.broadcasts = {broadcast(std::nullopt, kTen + kHour), first, second};
    const struct {
        double now;
        std::shared_ptr<QVLiveBroadcast> active;
        std::shared_ptr<QVLiveBroadcast> next;
    } cases[] = {
        {kTen - kMinute, nullptr, first},     {kTen, first, first},
        {kTen + kHour, first, second},        {kTen + kHour + kMinute, second, nullptr},
        {kTen + 3 * kHour, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        clock.clock().set(c.now);
        EXPECT_EQ(channel.activeBroadcast(), c.active) << c.now - kTen;
        EXPECT_EQ(channel.nextBroadcast(), c.next) << c.now - kTen;
    }
    // With an empty list, both methods give nullptr.
    channel.broadcasts.clear();
    EXPECT_EQ(channel.activeBroadcast(), nullptr);
    EXPECT_EQ(channel.nextBroadcast(), nullptr);
}

}  // namespace
