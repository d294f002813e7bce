/*
 * Checks the dev server's media routes over HTTPS: HLS master and media playlists for video on
 * demand, ad-stitched and live streams, the segments they name, and a faults control route that
 * injects errors, stalls and cut-off playlists. Tests build URLs with media and count occurrences
 * of playlist tags with count, reading segments as JSON. Fault state set through a POST, or
 * directly on the server, persists until a DELETE clears it.
 */
#include <string>

#include <gmock/gmock.h>

#include "services/devserver/MediaRoutes.h"
#include "tests/services/devserver/RunningDevServer.h"

namespace lumora::devserver {
namespace {

using testing::HasSubstr;
using testing::Not;

class MediaRoutesTest : public RunningDevServer {
  protected:
    std::string media(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(server->port()) + "/media/" + path;
    }
    static int count(const std::string& text, const std::string& what) {
        int found = 0;
        // The search resumes one character after each match, so overlapping matches count: "aa"
        // occurs twice in "aaa".
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++found;
        }
        return found;
    }
};

TEST_F(MediaRoutesTest, AVideoIsAMasterOfTwoRenditionsAndAnEndedPlaylistOfShortSegments) {
    const auto master = client->get(media("vod/hl-x01/master.m3u8"));
    ASSERT_EQ(master.status, 200);
    EXPECT_EQ(master.header("content-type"), "application/vnd.apple.mpegurl");
    EXPECT_THAT(master.body, HasSubstr("#EXT-X-STREAM-INF:BANDWIDTH=800000"));
    EXPECT_THAT(master.body, HasSubstr("low/index.m3u8\n"));
    EXPECT_THAT(master.body, Not(HasSubstr("SESSION-DATA")));

    const auto playlist = client->get(media("vod/hl-x01/low/index.m3u8"));
    ASSERT_EQ(playlist.status, 200);
    // 140 s in segments of 2 s.
    EXPECT_EQ(count(playlist.body, "#EXTINF:2.000,"), 70);
    EXPECT_THAT(playlist.body, HasSubstr("#EXT-X-PLAYLIST-TYPE:VOD"));
    // Seventy segments are numbered seg0 to seg69, so seg69 ends the list and seg70 is not found.
    EXPECT_THAT(playlist.body, HasSubstr("seg69.ts\n#EXT-X-ENDLIST"));

    const auto segment = client->get(media("vod/hl-x01/low/seg3.ts"));
    ASSERT_EQ(segment.status, 200);
    // Segment 3 starts at 3 * 2 = 6 s.
    EXPECT_EQ(segment.json()["start"], 6);
    EXPECT_EQ(segment.json()["kind"], "content");
    EXPECT_EQ(client->get(media("vod/hl-x01/low/seg70.ts")).status, 404);
    EXPECT_EQ(client->get(media("vod/no-such-video/master.m3u8")).status, 404);
}

TEST_F(MediaRoutesTest, TheAdStreamStitchesEachPodBeforeTheContentAtItsCuePoint) {
    const auto master = client->get(media("once/hl-s01e01/master.m3u8?deviceId=ABC&adId=QUJD"));
    ASSERT_EQ(master.status, 200);
    EXPECT_THAT(master.body, HasSubstr("#EXT-X-SESSION-DATA:DATA-ID=\"com.lumora.ad-service\","
                                       "URI=\"ads.json?deviceId=ABC\""));
    const auto playlist = client->get(media("once/hl-s01e01/low/index.m3u8?deviceId=ABC"));
    ASSERT_EQ(playlist.status, 200);
    // A pre-roll and mid-rolls at 818 s and 1690 s, each opened and closed by a discontinuity.
    EXPECT_EQ(count(playlist.body, "#EXT-X-DISCONTINUITY"), 6);
    // The first EXTINF in the playlist is the pre-roll's first ad, so the ads come before any
    // content.
    EXPECT_EQ(playlist.body.find("#EXTINF:2.000,ad\nad0-0-0.ts"), playlist.body.find("#EXTINF"));
    // The last of the three ads in pod 1 is followed by content segment 409, which starts at 409 *
    // 2 = 818 s, the cue point.
    EXPECT_THAT(playlist.body, HasSubstr("ad1-2-3.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:2.000,"
                                         "content\nseg409.ts"));

    const auto answer = client->get(media("once/hl-s01e01/ads.json?deviceId=ABC"));
    ASSERT_EQ(answer.status, 200);
    const auto ads = answer.json();
    EXPECT_EQ(ads["contentDuration"], 2640);
    ASSERT_EQ(ads["adBreaks"].size(), 3u);
    EXPECT_EQ(ads["adBreaks"][0]["ads"].size(), 2u);
    EXPECT_EQ(ads["adBreaks"][1]["timeOffset"], 818);
    // The stream offset runs 16 s ahead of the content time because of the stream time the
    // pre-roll adds before it.
    EXPECT_EQ(ads["adBreaks"][1]["streamOffset"], 818 + 16);
    EXPECT_EQ(ads["adBreaks"][1]["ads"].size(), 3u);
    EXPECT_EQ(ads["adBreaks"][1]["duration"], 24);
    EXPECT_THAT(ads["adBreaks"][1]["ads"][0]["clickThroughUrl"].get<std::string>(),
                HasSubstr("https://"));
    EXPECT_EQ(ads["cuePoints"][2]["time"], 1690);
}

TEST_F(MediaRoutesTest, AnAdStreamWithoutADeviceIdIsRefused) {
    for (const auto* path :
         {"once/hl-s01e01/master.m3u8", "once/hl-s01e01/master.m3u8?deviceId=%5Bdeviceid%5D",
          "once/hl-s01e01/ads.json?deviceId=", "once/hl-s01e01/low/index.m3u8"}) {
        // The query lacks a deviceId, carries the placeholder unfilled, or has it empty, and each
        // case is refused.
        EXPECT_EQ(client->get(media(path)).status, 400) << path;
    }
}

TEST_F(MediaRoutesTest, FaultsAreSetThroughTheControlRouteAndCleared) {
    const auto set = client->post(
        media("faults"), R"({"stream": "hl-x01", "failSegment": 2, "stopAfterSegment": 4})");
    ASSERT_EQ(set.status, 200);
    // failSegment makes only that segment answer 500, while its neighbours still answer 200.
    EXPECT_EQ(client->get(media("vod/hl-x01/low/seg2.ts")).status, 500);
    EXPECT_EQ(client->get(media("vod/hl-x01/low/seg1.ts")).status, 200);
    const auto stopped = client->get(media("vod/hl-x01/low/index.m3u8")).body;
    // stopAfterSegment 4 keeps seg0 to seg4, five entries, and makes the playlist an open EVENT
    // list with no end tag.
    EXPECT_EQ(count(stopped, "#EXTINF"), 5);
    EXPECT_THAT(stopped, HasSubstr("#EXT-X-PLAYLIST-TYPE:EVENT"));
    EXPECT_THAT(stopped, Not(HasSubstr("ENDLIST")));

    ASSERT_EQ(
        client->post(media("faults"), R"({"stream": "hl-s01e01", "adServiceFails": true})").status,
        200);
    EXPECT_EQ(client->get(media("once/hl-s01e01/ads.json?deviceId=A")).status, 500);

    // One DELETE clears the faults on both streams.
    ASSERT_EQ(client->del(media("faults")).status, 200);
    EXPECT_EQ(client->get(media("vod/hl-x01/low/seg2.ts")).status, 200);
    EXPECT_EQ(client->get(media("once/hl-s01e01/ads.json?deviceId=A")).status, 200);
}

TEST_F(MediaRoutesTest, AFaultThatMakesNoSenseIsABadRequest) {
    for (const auto* body :
         {"[]", "{}", R"({"stream": ""})", R"({"stream": "a", "failSegment": -1})",
          R"({"stream": "a", "stallSeconds": 31})", R"({"stream": "a", "stallSeconds": "1"})",
          R"({"stream": "a", "adServiceFails": 1})", "not json"}) {
        // Each body is a non-object, lacks a stream, has an empty stream, has a negative segment,
        // has a stall over the limit, or has a field of the wrong JSON type.
        EXPECT_EQ(client->post(media("faults"), body).status, 400) << body;
    }
}

TEST_F(MediaRoutesTest, AStalledSegmentIsAnsweredLate) {
    // Sets the fault directly on the server rather than through the route, then checks that the
    // answer took at least the 0.3 s stall.
    server->media().faults().set("hl-x01", {.stalledSegment = 1, .stallSeconds = 0.3});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client->get(media("vod/hl-x01/low/seg1.ts")).status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
}

TEST_F(MediaRoutesTest, ALiveChannelIsASlidingWindowOfTheGuidesProgramme) {
    // The server's clock stands at 10:07:30 on 2016-03-01.
    const auto playlist = client->get(media("live/vela-one/low/index.m3u8"));
    ASSERT_EQ(playlist.status, 200);
    EXPECT_EQ(count(playlist.body, "#EXTINF"), 6);
    EXPECT_THAT(playlist.body, Not(HasSubstr("ENDLIST")));
    EXPECT_THAT(playlist.body, Not(HasSubstr("PLAYLIST-TYPE")));
    // Dividing the clock's seconds by 2 gives the index of the 2-second segment now in progress,
    // so the last finished segment is one less.
    const long last = 1456826850 / 2 - 1;
    // Six entries ending at last start at sequence number last - 5.
    EXPECT_THAT(playlist.body, HasSubstr("#EXT-X-MEDIA-SEQUENCE:" + std::to_string(last - 5)));
    const auto segment = client->get(media("live/vela-one/low/seg" + std::to_string(last) + ".ts"));
    ASSERT_EQ(segment.status, 200);
    // 2248 s into the channel's 330-minute cycle.
    EXPECT_EQ(segment.json()["title"], "Morning News");
    // The segment after last is not yet finished, so it is not found.
    EXPECT_EQ(client->get(media("live/vela-one/low/seg" + std::to_string(last + 1) + ".ts")).status,
              404);
    EXPECT_EQ(client->get(media("live/no-channel/master.m3u8")).status, 404);
}

}  // namespace
}  // namespace lumora::devserver
