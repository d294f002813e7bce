/*
 * Checks HLSPlaylist::parse on master and media playlist texts, with every URI resolved against
 * one base that carries a query. parse returns either a playlist or an NSError. Well-formed texts
 * are read through parsed(), and each malformed text must give an error in the AVFoundation domain
 * whose message names the problem.
 */
#include "platform/media/HLSPlaylist.h"

#include <string>

#include <gmock/gmock.h>

#include "platform/media/AVError.h"

namespace {

const NSURL base = *NSURL::URLWithString("https://media.test/vod/a/master.m3u8?k=1");

HLSPlaylist parsed(const std::string& text) {
    auto result = HLSPlaylist::parse(text, base);
    if (auto* error = std::get_if<NSError>(&result)) {
        ADD_FAILURE() << error->localizedDescription();
        // An error becomes a test failure plus an empty playlist, so later expectations fail
        // rather than read a missing value.
        return {};
    }
    return std::get<HLSPlaylist>(result);
}

TEST(HLSPlaylistTest, AMasterListsItsRenditionsAndSessionDataResolvedAgainstItsURL) {
    const auto master = parsed(
        "#EXTM3U\n#EXT-X-VERSION:3\n"
        "#EXT-X-SESSION-DATA:DATA-ID=\"com.lumora.ad-service\",URI=\"ads.json?d=1\"\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360,CODECS=\"a,b\"\r\n"
        "low/index.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=2400000\nhttps://other.test/high.m3u8\n");
    EXPECT_EQ(master.kind, HLSPlaylist::Kind::Master);
    ASSERT_EQ(master.variants.size(), 2u);
    EXPECT_EQ(master.variants[0].URL.absoluteString(), "https://media.test/vod/a/low/index.m3u8");
    EXPECT_EQ(master.variants[0].bandwidth, 800000);
    EXPECT_EQ(master.variants[0].resolution, "640x360");
    // An absolute URI stays as given, even on another host.
    EXPECT_EQ(master.variants[1].URL.absoluteString(), "https://other.test/high.m3u8");
    ASSERT_EQ(master.sessionData.size(), 1u);
    EXPECT_EQ(master.sessionData[0].URL->absoluteString(), "https://media.test/vod/a/ads.json?d=1");
}

TEST(HLSPlaylistTest, AMediaPlaylistNumbersItsSegmentsFromItsMediaSequence) {
    // MEDIA-SEQUENCE 40 numbers the segments 40 and 41; the comment line and unknown tag are
    // passed over, and DISCONTINUITY marks the segment after it.
    const auto media = parsed(
        "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:40\n#EXT-X-PLAYLIST-TYPE:VOD\n"
        "# a comment\n#EXT-X-UNKNOWN-TAG:1\n"
        "#EXTINF:2.000,ad\nad0.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:1.5,\nseg0.ts\n#EXT-X-ENDLIST\n");
    EXPECT_EQ(media.kind, HLSPlaylist::Kind::Media);
    EXPECT_EQ(media.targetDuration, 2);
    EXPECT_EQ(media.playlistType, "VOD");
    EXPECT_TRUE(media.endList);
    ASSERT_EQ(media.segments.size(), 2u);
    EXPECT_EQ(media.segments[0].sequence, 40);
    EXPECT_EQ(media.segments[0].title, "ad");
    EXPECT_FALSE(media.segments[0].discontinuity);
    EXPECT_EQ(media.segments[1].sequence, 41);
    EXPECT_TRUE(media.segments[1].discontinuity);
    // 2.0 + 1.5 = 3.5 s.
    EXPECT_DOUBLE_EQ(media.duration(), 3.5);
}

TEST(HLSPlaylistTest, WhatItCannotReadIsAnErrorNamingTheLine) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "empty"},
        {"#EXTINF:2,\nseg.ts\n", "#EXTM3U"},
        {"#EXTM3U\n#EXTINF:nan,\nseg.ts\n", "line 2"},
        {"#EXTM3U\n#EXTINF:-1,\nseg.ts\n", "EXTINF"},
        {"#EXTM3U\n#EXTINF:1e400,\nseg.ts\n", "EXTINF"},
        {"#EXTM3U\n#EXTINF:2,\n", "no URI"},
        {"#EXTM3U\nseg.ts\n", "follows no"},
        {"#EXTM3U\n#EXTINF:2,\nfile:///etc/passwd\n", "http"},
        {"#EXTM3U\n#EXT-X-STREAM-INF:RESOLUTION=1x1\na.m3u8\n", "BANDWIDTH"},
        {"#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=\"1\na.m3u8\n", "not closed"},
        {"#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n#EXTINF:2,\ns.ts\n", "mixed"},
        {"#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:x\n", "whole number"},
        {"#EXTM3U\n#EXT-X-ENDLIST\n#EXTINF:2,\ns.ts\n", "after ENDLIST"},
        {"#EXTM3U\n#EXT-X-PLAYLIST-TYPE:LIVE\n", "PLAYLIST-TYPE"},
    };
    for (const auto& test : cases) {
        const auto result = HLSPlaylist::parse(test.text, base);
        const auto* error = std::get_if<NSError>(&result);
        ASSERT_NE(error, nullptr) << test.text;
        EXPECT_EQ(error->domain, AVFoundationErrorDomain);
        EXPECT_EQ(error->code, AVErrorFileFormatNotRecognized);
        // Matching a substring lets the wording change as long as the key term stays.
        EXPECT_THAT(error->localizedDescription(), testing::HasSubstr(test.says)) << test.text;
    }
}

TEST(HLSPlaylistTest, AnOverlongTextIsRefusedUnread) {
    // The eight-character header plus kMaximumLength characters puts the text eight over the
    // limit.
    const std::string huge = "#EXTM3U\n" + std::string(HLSPlaylist::kMaximumLength, '#');
    EXPECT_TRUE(std::holds_alternative<NSError>(HLSPlaylist::parse(huge, base)));
}

}  // namespace
