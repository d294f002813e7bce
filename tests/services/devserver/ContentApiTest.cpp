/*
 * Checks the dev server's content JSON API end to end, mostly through the RunningDevServer
 * fixture's client and its url() helper under the API base path. The helpers build the signed-in
 * headers, a one-record watch-history body, and the shared check for JSON error replies. History
 * tests post, list and delete records per user token, and expect the server to keep each user's
 * records newest first. Two tests start their own server instead, one to swap in a token-to-user
 * resolver and one to drive the clock the live guide follows.
 */
#include <atomic>
#include <map>
#include <set>

#include <re2/re2.h>

#include "tests/services/devserver/RunningDevServer.h"

namespace lumora::devserver {

using nlohmann::json;
using testing::ElementsAre;
using testing::Eq;
using testing::Ge;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Ne;
using testing::Not;

namespace {

// The userToken header picks whose watch history a request reaches. The test server maps a token
// to a user, and ContentApiUserTest shows a resolver can fold several tokens into one user.
std::vector<std::string> signedInAs(const std::string& token) {
    return {"userToken: " + token, "deviceType: iphone"};
}

// Builds the only body shape the history POST accepts: an array holding exactly one record. A bare
// object, an empty array and a two-record array are all refused in BadWatchRecordsAreRefused.
std::string record(const std::string& videoId, const std::string& brightcoveId, double position) {
    return json::array({{{"videoId", videoId},
                         {"brightcoveId", brightcoveId},
                         {"currentPosition", position}}})
        .dump();
}

// Keeps the reply's order, so tests can compare against the expected newest-first sequence.
std::vector<std::string> videoIdsOf(const json& history) {
    std::vector<std::string> ids;
    for (const auto& item : history["history"]) {
        ids.push_back(item["videoId"]);
    }
    return ids;
}

// Shared check for every failing route: status, JSON content type, the machine-readable error code
// and a non-empty message. `what` labels each failure so a failing table row can be found.
void expectJsonError(const HttpsReply& reply, long status, const std::string& error,
                     const std::string& what) {
    EXPECT_THAT(reply.status, Eq(status)) << what;
    EXPECT_THAT(reply.header("content-type"), Eq(JsonResponse::kContentType)) << what;
    const auto body = reply.json();
    EXPECT_THAT(body.value("error", ""), Eq(error)) << what << ": " << reply.body;
    EXPECT_THAT(body.value("message", ""), Not(IsEmpty())) << what;
}

// Every string anywhere in `value`.
void collectStrings(const json& value, std::vector<std::string>& strings) {
    if (value.is_string()) {
        strings.push_back(value);
    } else if (value.is_structured()) {
        for (const auto& child : value) {
            collectStrings(child, strings);
        }
    }
}

using ContentApiTest = RunningDevServer;

}  // namespace

// Each resource has its own cache policy. The two user-history paths must be private and no-store,
// since their content depends on the token.
TEST_F(ContentApiTest, EveryResourceAnswersJsonWithItsCacheControl) {
    const struct {
        const char* path;
        const char* rootKey;
        const char* cacheControl;
    } cases[] = {
        {"app-params/iphone", "minimumBuildNumber", "public, max-age=300"},
        {"app-params/ipad", "minimumBuildNumber", "public, max-age=300"},
        {"dashboard", "sections", "public, max-age=60"},
        {"shows", "shows", "public, max-age=600"},
        {"show/harbour-lights", "show", "public, max-age=120"},
        {"video/recommended/hl-s01e01", "nextVideo", "public, max-age=120"},
        {"user/history/watching", "history", "private, no-store"},
        {"user/history", "history", "private, no-store"},
        {"content/help", "content", "public, max-age=3600"},
        {"content/privacy-policy", "content", "public, max-age=3600"},
        {"live-epg", "channels", "public, max-age=30"},
    };
    for (const auto& c : cases) {
        // The token goes on every request, so the user paths succeed alongside the public ones.
        const auto reply = client->get(url(c.path), signedInAs("viewer"));
        EXPECT_THAT(reply.status, Eq(200)) << c.path;
        EXPECT_THAT(reply.header("content-type"), Eq(JsonResponse::kContentType)) << c.path;
        EXPECT_THAT(reply.header("cache-control"), Eq(c.cacheControl)) << c.path;
        EXPECT_TRUE(reply.json().contains(c.rootKey))
            << c.path << ": " << reply.body.substr(0, 200);
    }
}

TEST_F(ContentApiTest, AppParametersDifferPerPlatform) {
    const auto phone = client->get(url("app-params/iphone")).json();
    const auto pad = client->get(url("app-params/ipad")).json();
    // The ad slot name is the only field required to differ between platforms; the others are only
    // checked for type.
    EXPECT_THAT(phone["configuration"]["staticAdParams"]["slotname"],
                Ne(pad["configuration"]["staticAdParams"]["slotname"]));
    EXPECT_THAT(phone["minimumBuildNumber"].is_number(), Eq(true));
    EXPECT_THAT(phone["updateUrl"].is_string(), Eq(true));
}

TEST_F(ContentApiTest, WhatCannotBeServedAnswersJsonErrors) {
    // An 8000-character id still gets a 404 for an unknown show, while twice that length gets 414.
    // The server's URI limit therefore lies between the two.
    const std::string longId(8000, 'x');
    const struct {
        const char* method;
        std::string path;
        long status;
        const char* error;
    } cases[] = {
        {"GET", "/vela-api/v3/nope", 404, "not_found"},
        {"GET", "/vela-api/v3/show/no-such-show", 404, "not_found"},
        {"GET", "/vela-api/v3/show/", 404, "not_found"},
        {"GET", "/vela-api/v3/show/harbour-lights/extra", 404, "not_found"},
        {"GET", "/vela-api/v3/show/harbour-lights%2Fepisodes", 404, "not_found"},
        {"GET", "/vela-api/v3/show/%00", 404, "not_found"},
        {"GET", "/vela-api/v3/show/%ZZ%C3%28", 404, "not_found"},
        {"GET", "/vela-api/v3/show/" + longId, 404, "not_found"},
        {"GET", "/vela-api/v3/show/" + longId + longId, 414, "uri_too_long"},
        {"GET", "/vela-api/v3/app-params/android", 404, "not_found"},
        {"GET", "/vela-api/v3/video/recommended/no-such-video", 404, "not_found"},
        {"GET", "/vela-api/v3/user/history/finished", 404, "not_found"},
        {"GET", "/vela-api/v3/dashboard/", 404, "not_found"},
        {"GET", "/vela-api/v2/dashboard", 404, "not_found"},
        {"GET", "/", 404, "not_found"},
        {"DELETE", "/vela-api/v3/shows", 404, "not_found"},
    };
    // The origin is built by hand because these paths carry their own API prefix, and some lie
    // outside the fixture's base URL.
    const std::string origin = "https://127.0.0.1:" + std::to_string(server->port());
    for (const auto& c : cases) {
        const auto reply = c.method == std::string("GET")
                               ? client->get(origin + c.path, signedInAs("viewer"))
                               : client->del(origin + c.path, signedInAs("viewer"));
        // Only the first 60 characters label the failure, so the long-id cases don't flood the
        // output.
        expectJsonError(reply, c.status, c.error, c.path.substr(0, 60));
    }
    // After every error case, the server must still serve a normal request.
    EXPECT_THAT(client->get(url("shows")).status, Eq(200));
}

TEST_F(ContentApiTest, IdentifiersArePercentDecoded) {
    // %2D decodes to '-', so this reaches the same show as the plain id.
    const auto reply = client->get(url("show/harbour%2Dlights"));
    EXPECT_THAT(reply.status, Eq(200));
    EXPECT_THAT(reply.json()["show"]["showId"], Eq("harbour-lights"));
}

TEST_F(ContentApiTest, TheServerListsEveryUsersWatchRecords) {
    const auto history = url("user/history");
    client->post(history, record("hl-s01e01", "6100001", 42), signedInAs("ada"));
    client->post(history, record("fm-s01e02", "6100027", 300.5), signedInAs("ada"));
    client->post(history, record("wc-s01e01", "6100036", 12), signedInAs("grace"));

    // Expects the map to hold one entry per user who posted. Within a user, records run newest
    // first, so ada's first record is the second one she posted.
    const auto all = server->watchHistories();
    ASSERT_THAT(all.size(), Eq(2u));
    ASSERT_THAT(all.at("ada").size(), Eq(2u));
    EXPECT_THAT(all.at("ada")[0].videoId, Eq("fm-s01e02"));
    EXPECT_THAT(all.at("ada")[0].currentPosition, Eq(300.5));
    EXPECT_THAT(all.at("grace")[0].brightcoveId, Eq("6100036"));
}

TEST_F(ContentApiTest, WatchHistoryKeepsEachUsersRecordsNewestFirst) {
    const auto history = url("user/history");
    auto reply = client->post(history, record("hl-s01e01", "6100001", 42), signedInAs("ada"));
    ASSERT_THAT(reply.status, Eq(200)) << reply.body;
    EXPECT_THAT(reply.header("cache-control"), Eq("private, no-store"));
    // The POST answers with the user's whole history, and the new record comes first.
    const auto first = reply.json()["history"][0];
    EXPECT_THAT(first["videoId"], Eq("hl-s01e01"));
    EXPECT_THAT(first["brightcoveId"], Eq("6100001"));
    EXPECT_THAT(first["currentPosition"], Eq(42));
    EXPECT_THAT(first["isComplete"], Eq(false));
    // The date comes from the dev server's fixed clock, not the wall clock, so it can be compared
    // exactly.
    EXPECT_THAT(first["lastWatchedDate"], Eq("2016-03-01T10:07:30Z"));

    client->post(history, record("fm-s01e02", "6100027", 300.5), signedInAs("ada"));
    client->post(history, record("wc-s01e01", "6100036", 12), signedInAs("ada"));
    // Posting a video already in the history replaces its record and moves it to the front: three
    // entries, not four, with the new position 900.
    reply = client->post(history, record("hl-s01e01", "6100001", 900), signedInAs("ada"));
    EXPECT_THAT(videoIdsOf(reply.json()), ElementsAre("hl-s01e01", "wc-s01e01", "fm-s01e02"));
    EXPECT_THAT(reply.json()["history"][0]["currentPosition"], Eq(900));

    reply = client->get(history, signedInAs("ada"));
    EXPECT_THAT(videoIdsOf(reply.json()), ElementsAre("hl-s01e01", "wc-s01e01", "fm-s01e02"));
    EXPECT_THAT(videoIdsOf(client->get(history, signedInAs("grace")).json()), IsEmpty());

    // A record is deleted by video id and platform id together, and the reply is the history that
    // remains.
    reply = client->del(url("user/history/wc-s01e01/6100036"), signedInAs("ada"));
    ASSERT_THAT(reply.status, Eq(200)) << reply.body;
    EXPECT_THAT(videoIdsOf(reply.json()), ElementsAre("hl-s01e01", "fm-s01e02"));
    // A second delete, a wrong platform id and another user's token all miss and get 404. Ada's
    // two remaining records are untouched.
    expectJsonError(client->del(url("user/history/wc-s01e01/6100036"), signedInAs("ada")), 404,
                    "not_found", "deleted twice");
    expectJsonError(client->del(url("user/history/hl-s01e01/9999999"), signedInAs("ada")), 404,
                    "not_found", "another platform id");
    expectJsonError(client->del(url("user/history/hl-s01e01/6100001"), signedInAs("grace")), 404,
                    "not_found", "another user's record");
    EXPECT_THAT(videoIdsOf(client->get(history, signedInAs("ada")).json()),
                ElementsAre("hl-s01e01", "fm-s01e02"));
}

TEST_F(ContentApiTest, ARecordIsCompleteFromTheCreditsOn) {
    // hl-s01e01 lasts 2640 s with credits from 2565 s; the extra hl-x01 (140 s) has no credits.
    const struct {
        const char* videoId;
        const char* brightcoveId;
        double position;
        bool complete;
    } cases[] = {
        {"hl-s01e01", "6100001", 2564.9, false},
        {"hl-s01e01", "6100001", 2565, true},
        {"hl-x01", "6100007", 132, false},
        {"hl-x01", "6100007", 133, true},
    };
    for (const auto& c : cases) {
        const auto reply = client->post(
            url("user/history"), record(c.videoId, c.brightcoveId, c.position), signedInAs("ada"));
        EXPECT_THAT(reply.json()["history"][0]["isComplete"], Eq(c.complete))
            << c.videoId << " at " << c.position << ": " << reply.body;
    }
}

TEST_F(ContentApiTest, WatchingListsVideosInProgressNewestFirst) {
    client->post(url("user/history"), record("hl-s01e01", "6100001", 42), signedInAs("ada"));
    // This record is expected to be absent from the watching list; the only ones expected are the
    // two still in progress.
    client->post(url("user/history"), record("hl-s01e02", "6100002", 2700), signedInAs("ada"));
    client->post(url("user/history"), record("fm-s01e02", "6100027", 60), signedInAs("ada"));
    const auto watching = client->get(url("user/history/watching"), signedInAs("ada")).json();
    // In-progress videos come newest first, so fm-s01e02, posted last, leads.
    EXPECT_THAT(videoIdsOf(watching), ElementsAre("fm-s01e02", "hl-s01e01"));
    // Items in the watching list carry their show's id and title and the video's renditions,
    // beyond the bare record.
    const auto& video = watching["history"][1];
    EXPECT_THAT(video["showId"], Eq("harbour-lights"));
    EXPECT_THAT(video["showTitle"], Eq("Harbour Lights"));
    EXPECT_TRUE(video["videoRenditions"].contains("once"));
}

TEST_F(ContentApiTest, BadWatchRecordsAreRefused) {
    const struct {
        const char* body;
        long status;
        const char* error;
    } cases[] = {
        {"", 400, "bad_request"},
        {"[{\"videoId\": ", 400, "bad_request"},
        {R"({"videoId": "hl-s01e01", "brightcoveId": "6100001", "currentPosition": 1})", 400,
         "bad_request"},
        {"[]", 400, "bad_request"},
        {R"([{"videoId": "hl-s01e01", "brightcoveId": "6100001", "currentPosition": 1},
             {"videoId": "hl-s01e02", "brightcoveId": "6100002", "currentPosition": 1}])",
         400, "bad_request"},
        {R"([{"brightcoveId": "6100001", "currentPosition": 1}])", 400, "bad_request"},
        {R"([{"videoId": "hl-s01e01", "currentPosition": 1}])", 400, "bad_request"},
        {R"([{"videoId": 7, "brightcoveId": "6100001", "currentPosition": 1}])", 400,
         "bad_request"},
        {R"([{"videoId": "hl-s01e01", "brightcoveId": "6100001", "currentPosition": "42"}])", 400,
         "bad_request"},
        {R"([{"videoId": "hl-s01e01", "brightcoveId": "6100001", "currentPosition": -1}])", 400,
         "bad_request"},
        {R"([{"videoId": "hl-s01e01", "brightcoveId": "6100002", "currentPosition": 1}])", 400,
         "bad_request"},
        {R"([{"videoId": "no-such-video", "brightcoveId": "1", "currentPosition": 1}])", 404,
         "not_found"},
    };
    for (const auto& c : cases) {
        expectJsonError(client->post(url("user/history"), c.body, signedInAs("ada")), c.status,
                        c.error, c.body);
    }
    // 100 KiB of '[' is refused as too large (413) rather than being parsed as malformed JSON.
    expectJsonError(
        client->post(url("user/history"), std::string(100 * 1024, '['), signedInAs("ada")), 413,
        "payload_too_large", "huge body");
    // None of the refused bodies may leave a record behind.
    EXPECT_THAT(videoIdsOf(client->get(url("user/history"), signedInAs("ada")).json()), IsEmpty());
}

TEST_F(ContentApiTest, HistoryNeedsAUserToken) {
    const struct {
        const char* method;
        const char* path;
        std::vector<std::string> headers;
    } cases[] = {
        {"GET", "user/history", {}},
        {"GET", "user/history", {"userToken;"}},
        {"GET", "user/history/watching", {}},
        {"POST", "user/history", {"userToken;"}},
        {"DELETE", "user/history/hl-s01e01/6100001", {}},
    };
    for (const auto& c : cases) {
        const std::string method = c.method;
        const auto reply =
            method == "GET" ? client->get(url(c.path), c.headers)
            : method == "POST"
                ? client->post(url(c.path), record("hl-s01e01", "6100001", 4), c.headers)
                : client->del(url(c.path), c.headers);
        expectJsonError(reply, 401, "unauthorized", std::string(c.method) + " " + c.path);
    }
}

TEST(ContentApiUserTest, TheUserResolverDecidesWhoseHistoryATokenReaches) {
    // This resolver keeps the first three characters of a token, so ada-phone and ada-tablet both
    // reach user "ada". "expired" resolves to nothing and must be refused.
    const auto server = DevServer::start({.userForToken = [](const std::string& token) {
        return token == "expired" ? std::nullopt : std::optional<std::string>(token.substr(0, 3));
    }});
    HttpsClient client({.pem = server->certificatePEM()});
    const auto history = server->baseURL() + "user/history";
    // A record posted from one token is listed for the other, since both resolve to the same user.
    client.post(history, record("hl-s01e01", "6100001", 42), signedInAs("ada-phone"));
    EXPECT_THAT(videoIdsOf(client.get(history, signedInAs("ada-tablet")).json()),
                ElementsAre("hl-s01e01"));
    expectJsonError(client.get(history, signedInAs("expired")), 401, "unauthorized", "refused");
}

TEST_F(ContentApiTest, LiveGuideHasABroadcastOnAirOnEveryChannel) {
    const auto guide = client->get(url("live-epg")).json();
    // The timestamps have a fixed width, so string comparison below orders them the same as time
    // does.
    const RE2 timestamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
    ASSERT_THAT(guide["channels"].size(), Ge(3u));
    bool promotedOnAir = false;
    for (const auto& channel : guide["channels"]) {
        const auto& broadcasts = channel["broadcasts"];
        ASSERT_THAT(broadcasts.size(), Ge(2u)) << channel["title"];
        EXPECT_TRUE(channel["videoRenditions"]["videoCloud"].contains("hlsUrl"));
        EXPECT_FALSE(channel.contains("schedule"));
        // The server's clock stands at 10:07:30; the guide runs from 04:07:30 to 04:07:30 the
        // next day, without gaps.
        EXPECT_THAT(broadcasts.front()["startDate"].get<std::string>(),
                    testing::Le("2016-03-01T04:07:30Z"));
        EXPECT_THAT(broadcasts.back()["endDate"].get<std::string>(), Ge("2016-03-02T04:07:30Z"));
        int onAir = 0;
        for (std::size_t index = 0; index < broadcasts.size(); ++index) {
            const auto start = broadcasts[index]["startDate"].get<std::string>();
            const auto end = broadcasts[index]["endDate"].get<std::string>();
            EXPECT_TRUE(RE2::FullMatch(start, timestamp)) << start;
            EXPECT_TRUE(RE2::FullMatch(end, timestamp)) << end;
            EXPECT_THAT(start, testing::Lt(end));
            if (index > 0) {
                // Each broadcast starts exactly where the previous one ends, so the guide has no
                // gaps and no overlaps.
                EXPECT_THAT(start, Eq(broadcasts[index - 1]["endDate"].get<std::string>()));
            }
            // A broadcast is on air when start <= now < end; a broadcast ending exactly at the
            // clock is not counted.
            if (start <= "2016-03-01T10:07:30Z" && "2016-03-01T10:07:30Z" < end) {
                ++onAir;
                promotedOnAir = promotedOnAir || broadcasts[index]["promote"] == true;
            }
        }
        // Exactly one broadcast per channel may be on air. Across all channels, at least one
        // on-air broadcast must be promoted.
        EXPECT_THAT(onAir, Eq(1)) << channel["title"];
    }
    EXPECT_TRUE(promotedOnAir);
}

TEST(ContentApiClockTest, LiveGuideFollowsTheServersClockWithoutRewritingItsSchedule) {
    // The clock is atomic because the server reads it from its own threads while the test advances
    // it.
    std::atomic<std::int64_t> now = 1'700'000'000;
    const auto server = DevServer::start({.now = [&now] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(now.load()));
    }});
    HttpsClient client({.pem = server->certificatePEM()});
    // Broadcasts by channel and start, and how many are on air.
    const auto guideNow = [&] {
        const auto guide = client.get(server->baseURL() + "live-epg").json();
        // Formats the test clock in the same form the server uses, so the on-air test can compare
        // strings.
        const auto at =
            date::format("%FT%TZ", std::chrono::sys_seconds(std::chrono::seconds(now.load())));
        std::map<std::string, json> broadcasts;
        int onAir = 0;
        for (const auto& channel : guide["channels"]) {
            for (const auto& broadcast : channel["broadcasts"]) {
                // Each broadcast is keyed by channel title plus start time, so the same broadcast
                // can be matched across the two guides.
                broadcasts[channel["title"].get<std::string>() + " " +
                           broadcast["startDate"].get<std::string>()] = broadcast;
                // The bool adds 0 or 1, counting broadcasts on air at the test clock.
                onAir += broadcast["startDate"] <= at && at < broadcast["endDate"];
            }
        }
        return std::pair(broadcasts, onAir);
    };
    const auto [before, onAirBefore] = guideNow();
    // Moves the clock on by 3 h 17 s between the two fetches.
    now += 3 * 60 * 60 + 17;
    const auto [after, onAirAfter] = guideNow();
    // Four broadcasts are on air both before and after the clock moves.
    EXPECT_THAT(onAirBefore, Eq(4));
    EXPECT_THAT(onAirAfter, Eq(4));
    int common = 0;
    for (const auto& [key, broadcast] : after) {
        if (before.contains(key)) {
            ++common;
            // Broadcasts listed in both guides must be identical. Moving the clock may shift the
            // window but must not rewrite what it already listed.
            EXPECT_THAT(broadcast, Eq(before.at(key))) << key;
        }
    }
    // At least ten broadcasts overlap between the two windows, and at least four are new, showing
    // the guide slid forward.
    EXPECT_THAT(common, Ge(10));
    EXPECT_THAT(after.size() - common, Ge(4u)) << "three hours on, new broadcasts are listed";
}

TEST_F(ContentApiTest, CatalogueHangsTogether) {
    const auto shows = client->get(url("shows")).json();
    // The show list carries summaries only, without episodes. Each show's own page is then fetched
    // and checked for episodes, ad configuration and its videos.
    ASSERT_THAT(shows["shows"].size(), Ge(12u));
    EXPECT_THAT(shows["channels"].size(), Ge(3u));
    EXPECT_THAT(shows["genres"].size(), Ge(4u));
    std::set<std::string> showIds;
    bool preRoll = false, plainOnly = false, withAds = false;
    for (const auto& summary : shows["shows"]) {
        const std::string showId = summary["showId"];
        showIds.insert(showId);
        EXPECT_FALSE(summary.contains("episodes")) << showId;
        const auto page = client->get(url("show/" + showId)).json();
        const auto& show = page["show"];
        ASSERT_THAT(show["showId"], Eq(showId));
        EXPECT_THAT(show["episodes"].size(), Ge(3u)) << showId;
        EXPECT_TRUE(page["configuration"]["staticAdParams"].contains("slotname")) << showId;
        for (const char* list : {"episodes", "extras"}) {
            for (const auto& video : show[list]) {
                const std::string videoId = video["videoId"];
                EXPECT_THAT(video["showId"], Eq(showId));
                const auto& renditions = video["videoRenditions"];
                // Across the catalogue, the test needs three kinds of video: one with an ad
                // rendition, one with only the plain rendition, and one with a cue point at time
                // 0.
                withAds = withAds || renditions.contains("once");
                plainOnly = plainOnly ||
                            (!renditions.contains("once") && renditions.contains("videoCloud"));
                preRoll =
                    preRoll || (!video["cuePoints"].empty() && video["cuePoints"][0]["time"] == 0);
                // Every video must have a recommendation, and the recommended next video must
                // never be the video itself.
                const auto recommendations = client->get(url("video/recommended/" + videoId));
                ASSERT_THAT(recommendations.status, Eq(200)) << videoId;
                EXPECT_THAT(recommendations.json()["nextVideo"]["videoId"], Ne(videoId));
            }
        }
        // The first episode's credits point must fall before its end, which the completion rule
        // relies on.
        const auto& credits = show["episodes"][0]["creditsCuePoint"];
        EXPECT_THAT(credits.get<double>(),
                    testing::Lt(show["episodes"][0]["duration"].get<double>()));
    }
    EXPECT_TRUE(preRoll && plainOnly && withAds);

    const auto dashboard = client->get(url("dashboard")).json();
    // Every show the dashboard features must exist in the show list.
    EXPECT_TRUE(showIds.contains(dashboard["heroItem"]["showId"]));
    for (const auto& section : dashboard["sections"]) {
        for (const auto& item : section["items"]) {
            EXPECT_TRUE(showIds.contains(item["showId"])) << item["showId"];
        }
    }

    // URLs name this server, and images carry the size placeholders.
    std::vector<std::string> strings;
    // Collects every string value from the show list and the live guide.
    collectStrings(shows, strings);
    collectStrings(client->get(url("live-epg")).json(), strings);
    const auto origin = "https://127.0.0.1:" + std::to_string(server->port()) + "/";
    int images = 0;
    for (const auto& text : strings) {
        // No host placeholder may survive. Image URLs must point at this server and keep the
        // percent-encoded [width] and [height] placeholders.
        EXPECT_THAT(text, Not(HasSubstr("{{host}}")));
        if (text.find("/images/") != std::string::npos) {
            ++images;
            EXPECT_TRUE(text.starts_with(origin)) << text;
            EXPECT_THAT(text, HasSubstr("%5Bwidth%5D"));
            EXPECT_THAT(text, HasSubstr("%5Bheight%5D"));
        }
    }
    // At least 50 image URLs must be found, so this check can't pass on a near-empty catalogue.
    EXPECT_THAT(images, Ge(50));
}

}  // namespace lumora::devserver
