/*
 * Tests the running devserver: its per-run TLS certificate, the request counters and logs, canned
 * response overrides, gzip compression and the nesting limit on request bodies. Most tests use the
 * RunningDevServer fixture, which provides a started `server`, a `client` that trusts it and
 * `url()` for content API paths. The DevServerStartTest cases instead start their own servers with
 * particular options and check the answers or the DevServerError that start() raises. Refused
 * sample data is written as edited copies of the default fixtures under DataFolder::root().
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "platform/foundation/DataFolder.h"
#include "services/devserver/Fixtures.h"
#include "tests/services/devserver/RunningDevServer.h"

namespace lumora::devserver {

using testing::Eq;
using testing::HasSubstr;
using testing::Not;
using testing::Optional;

namespace {

// Reads in binary so the certificate file can be compared byte for byte with the PEM held in
// memory.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

using DevServerTest = RunningDevServer;

}  // namespace

TEST_F(DevServerTest, TlsVerifiesOnlyAgainstTheRunsOwnCertificate) {
    EXPECT_THAT(server->baseURL(),
                Eq("https://127.0.0.1:" + std::to_string(server->port()) + "/vela-api/v3/"));
    EXPECT_THAT(readFile(server->certificatePath()), Eq(server->certificatePEM()));
    EXPECT_THAT(server->certificatePEM(), HasSubstr("-----BEGIN CERTIFICATE-----"));

    // A second, independent run, whose certificate must not be accepted for the first.
    const auto other = DevServer::start();
    struct Case {
        const char* name;
        HttpsClient::Trust trust;
        CURLcode expected;
    } cases[] = {
        {"PEM in memory", {.pem = server->certificatePEM()}, CURLE_OK},
        {"certificate file", {.file = server->certificatePath().string()}, CURLE_OK},
        {"system trust store", {}, CURLE_PEER_FAILED_VERIFICATION},
        {"another run's certificate",
         {.pem = other->certificatePEM()},
         CURLE_PEER_FAILED_VERIFICATION},
    };
    // A certificate is accepted only when given explicitly, as PEM or as a file. The system trust
    // store and another run's certificate both fail at peer verification.
    for (const auto& c : cases) {
        HttpsClient trusting(c.trust);
        const auto reply = trusting.get(url("dashboard"));
        EXPECT_THAT(reply.result, Eq(c.expected))
            << c.name << ": " << curl_easy_strerror(reply.result);
    }
}

TEST_F(DevServerTest, CertificateNamesLocalhostToo) {
    // The host name differs from the IP in baseURL, so success here needs the certificate to be
    // valid for localhost as well.
    const auto reply = client->get("https://localhost:" + std::to_string(server->port()) +
                                   "/vela-api/v3/dashboard");
    EXPECT_THAT(reply.result, Eq(CURLE_OK)) << curl_easy_strerror(reply.result);
    EXPECT_THAT(reply.status, Eq(200));
}

TEST_F(DevServerTest, CountsRequestsPerPathAndConnections) {
    ASSERT_THAT(client->get(url("dashboard")).status, Eq(200));
    ASSERT_THAT(client->get(url("dashboard")).status, Eq(200));
    // A 404 still counts as a request to its path.
    ASSERT_THAT(client->get(url("nowhere")).status, Eq(404));
    EXPECT_THAT(server->requestCount("dashboard"), Eq(2));
    // requestCount takes the path with or without the content API prefix.
    EXPECT_THAT(server->requestCount("/vela-api/v3/dashboard"), Eq(2));
    EXPECT_THAT(server->requestCount("nowhere"), Eq(1));
    EXPECT_THAT(server->requestCount("shows"), Eq(0));
    EXPECT_THAT(server->totalRequestCount(), Eq(3));
    // One connection for three requests: the client reuses its connection.
    EXPECT_THAT(server->connectionCount(), Eq(1));

    HttpsClient second({.pem = server->certificatePEM()});
    ASSERT_THAT(second.get(url("shows")).status, Eq(200));
    EXPECT_THAT(server->connectionCount(), Eq(2));

    // resetCounters clears per-path counts, the total and the connection count together.
    server->resetCounters();
    EXPECT_THAT(server->totalRequestCount(), Eq(0));
    EXPECT_THAT(server->requestCount("dashboard"), Eq(0));
    EXPECT_THAT(server->connectionCount(), Eq(0));
    ASSERT_THAT(client->get(url("dashboard")).status, Eq(200));
    EXPECT_THAT(server->requestCount("dashboard"), Eq(1));
}

TEST_F(DevServerTest, ListsTheLatestRequestsOldestFirst) {
    client->get(url("dashboard"));
    // A path with a query and a userToken header, so the record must keep the token and the raw
    // target.
    client->get(url("show/night-ward?x=1"), {"userToken: ada"});
    const auto requests = server->recentRequests();
    ASSERT_THAT(requests.size(), Eq(2u));
    // path drops the query, while target keeps it as sent.
    EXPECT_THAT(requests[0].path, Eq("/vela-api/v3/dashboard"));
    EXPECT_THAT(requests[1].target, Eq("/vela-api/v3/show/night-ward?x=1"));
    EXPECT_THAT(requests[1].userToken, Optional(Eq("ada")));

    server->resetCounters();
    // The recent-request list is cleared by the same reset as the counters.
    EXPECT_TRUE(server->recentRequests().empty());
}

TEST(DevServerStartTest, RaisesTheMinimumBuildOfEveryPlatformWhenAsked) {
    // An empty optional leaves the sample data's minimum of 100. The value 121 replaces it on both
    // platforms, while the recommended build stays 110.
    for (const std::optional<long> minimum : {std::optional<long>(), std::optional<long>(121)}) {
        const auto server = DevServer::start({.minimumBuildNumber = minimum});
        HttpsClient client({.pem = server->certificatePEM()});
        for (const char* platform : {"iphone", "ipad"}) {
            const auto parameters = client.get(server->baseURL() + "app-params/" + platform).json();
            EXPECT_THAT(parameters["minimumBuildNumber"], Eq(minimum.value_or(100))) << platform;
            EXPECT_THAT(parameters["recommendedBuildNumber"], Eq(110)) << platform;
        }
    }
}

TEST(DevServerStartTest, ServesGeoblockedAppParametersWhenAsked) {
    for (const bool geoblocked : {false, true}) {
        const auto server = DevServer::start({.geoblocked = geoblocked});
        HttpsClient client({.pem = server->certificatePEM()});
        for (const char* platform : {"iphone", "ipad"}) {
            const auto parameters = client.get(server->baseURL() + "app-params/" + platform).json();
            // geoblock is a string, "true" or "false", not a JSON boolean.
            EXPECT_THAT(parameters["geoblock"], Eq(geoblocked ? "true" : "false")) << platform;
        }
    }
}

TEST(DevServerStartTest, ListsTheIdentityServicesAccountsAndMails) {
    const auto server = DevServer::start({.sampleUsers = true});
    // Sample users are loaded into the identity service at start when sampleUsers is set.
    const auto accounts = server->identity().accounts();
    std::map<std::string, bool> registered;
    for (const auto& account : accounts) {
        // A std::map keyed by email, so ElementsAre below checks the accounts in alphabetical
        // order.
        registered[account["email"]] = account["isRegistered"].get<bool>();
    }
    // The pending account's registration is still to be completed.
    EXPECT_THAT(registered, testing::ElementsAre(testing::Pair("binger@lumora.test", true),
                                                 testing::Pair("pending@lumora.test", false),
                                                 testing::Pair("viewer@lumora.test", true)));

    HttpsClient client({.pem = server->certificatePEM()});
    const auto reset =
        "https://127.0.0.1:" + std::to_string(server->port()) + "/identity/accounts.resetPassword";
    // One reset request mails one link, and sentMails lists it with its recipient.
    client.post(reset, R"({"loginID": "binger@lumora.test"})",
                {"Content-Type: application/json", "X-Api-Key: lumora-test"});
    const auto mails = server->identity().sentMails();
    ASSERT_THAT(mails.size(), Eq(1u)) << mails;
    EXPECT_THAT(mails[0]["to"], Eq("binger@lumora.test"));
}

TEST_F(DevServerTest, RecordsTheContentServiceHeaders) {
    ASSERT_THAT(
        client->get(url("dashboard"), {"deviceId: 0E8B-11", "deviceType: ipad", "userToken: ada"})
            .status,
        Eq(200));
    // lastRequest holds the most recent request for a path with the three content service headers
    // it carried.
    const auto request = server->lastRequest("dashboard");
    ASSERT_TRUE(request.has_value());
    EXPECT_THAT(request->method, Eq("GET"));
    EXPECT_THAT(request->deviceId, Optional(Eq("0E8B-11")));
    EXPECT_THAT(request->deviceType, Optional(Eq("ipad")));
    EXPECT_THAT(request->userToken, Optional(Eq("ada")));

    ASSERT_THAT(client->get(url("dashboard")).status, Eq(200));
    // A later request without headers replaces the record, so the device type is gone; a path
    // never requested has no record.
    EXPECT_FALSE(server->lastRequest("dashboard")->deviceType.has_value());
    EXPECT_FALSE(server->lastRequest("shows").has_value());
}

TEST_F(DevServerTest, KeepsTheRawTargetBesideTheDecodedPath) {
    // %2F in the path decodes to '/', and the query is not part of the path, so both targets are
    // found under "show/a/b". Only target keeps the raw form.
    for (const char* target : {"show/a%2Fb", "show/a/b?x=%2F"}) {
        client->get(url(target));
        const auto request = server->lastRequest("show/a/b");
        ASSERT_TRUE(request.has_value()) << target;
        EXPECT_THAT(request->path, Eq("/vela-api/v3/show/a/b"));
        EXPECT_THAT(request->target, Eq(std::string("/vela-api/v3/") + target));
    }
}

TEST_F(DevServerTest, OverriddenResponsesAreServedUntilCleared) {
    struct Case {
        const char* path;
        CannedResponse canned;
        long status;
        std::optional<std::string> cacheControl;
        std::string body;
    } cases[] = {
        {"dashboard",
         {.status = 200, .body = R"({"heroItem":{"showId":7}})", .cacheControl = std::nullopt},
         200,
         std::nullopt,
         R"({"heroItem":{"showId":7}})"},
        {"shows",
         {.status = 200, .body = "{}", .cacheControl = "max-age=60, max-age=30"},
         200,
         "max-age=60, max-age=30",
         "{}"},
        {"show/no-such-show", {.status = 200, .body = "{}"}, 200, std::nullopt, "{}"},
        {"live-epg", {.status = 500}, 500, "no-store", ""},
    };
    for (const auto& c : cases) {
        server->overrideResponse(c.path, c.canned);
        const auto reply = client->get(url(c.path));
        EXPECT_THAT(reply.status, Eq(c.status)) << c.path;
        EXPECT_THAT(reply.header("cache-control"), Eq(c.cacheControl)) << c.path;
        if (c.body.empty()) {
            EXPECT_THAT(reply.json().value("error", ""), Eq("internal_error")) << c.path;
        } else {
            EXPECT_THAT(reply.body, Eq(c.body)) << c.path;
        }
    }
    server->clearOverrides();
    // After clearing, the dashboard has its normal sections again and the live guide answers 200.
    EXPECT_THAT(client->get(url("dashboard")).json().contains("sections"), Eq(true));
    EXPECT_THAT(client->get(url("live-epg")).status, Eq(200));
}

TEST_F(DevServerTest, StopClosesThePortAndRemovesItsCertificateFolder) {
    const auto folder = server->certificatePath().parent_path();
    ASSERT_TRUE(std::filesystem::exists(folder));
    // The client keeps its connection open; stopping must not wait out the keep-alive time (3 s).
    ASSERT_THAT(client->get(url("dashboard")).status, Eq(200));
    const auto stopping = std::chrono::steady_clock::now();
    server->stop();
    EXPECT_THAT(std::chrono::steady_clock::now() - stopping, testing::Lt(std::chrono::seconds(2)));
    EXPECT_FALSE(std::filesystem::exists(folder));
    HttpsClient fresh({.pem = server->certificatePEM()});
    // The port no longer accepts connections. A second stop() after this must also return without
    // error.
    EXPECT_THAT(fresh.get(url("dashboard")).result, Eq(CURLE_COULDNT_CONNECT));
    server->stop();
}

TEST_F(DevServerTest, WritesTheCertificateWhereAsked) {
    // A certificate path given at start is used as is, instead of the run's own folder.
    const auto path = DataFolder::root() / "certificates" / "devserver.pem";
    {
        const auto asked = DevServer::start({.certificatePath = path});
        EXPECT_THAT(asked->certificatePath(), Eq(path));
        EXPECT_THAT(readFile(path), Eq(asked->certificatePEM()));
        HttpsClient trusting({.file = path.string()});
        EXPECT_THAT(trusting.get(asked->baseURL() + "shows").status, Eq(200));
    }
    // The file outlives the server, unlike the default certificate folder that stop() removes.
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(DevServerStartTest, RefusesABusyPort) {
    const auto first = DevServer::start();
    // Asking for the port the first server holds makes start() throw rather than pick another.
    EXPECT_THROW((void)DevServer::start({.port = first->port()}), DevServerError);
}

TEST(DevServerStartTest, RefusesSampleDataItCannotServe) {
    const auto source = Fixtures::defaultDirectory();
    // Builds {"key": [[...]]} with `depth` levels of brackets. Doubled braces are fmt's escape for
    // literal ones.
    const auto nested = [](const char* key, std::size_t depth) {
        return fmt::format(R"({{"{}": {}{}}})", key, std::string(depth, '['),
                           std::string(depth, ']'));
    };
    // The sample catalogue with one change: nothing else in it is refused.
    const auto catalogueWith = [&source](const std::function<void(nlohmann::json&)>& change) {
        auto catalogue = nlohmann::json::parse(readFile(source / "catalogue.json"));
        change(catalogue);
        return catalogue.dump();
    };
    struct Case {
        const char* name;
        const char* file;
        std::string contents;
        // What the one line names: the file and the field.
        std::vector<std::string> named = {};
    } cases[] = {
        {"missing folder", nullptr, ""},
        {"dashboard that is not JSON", "dashboard.json", "{\"heroItem\": "},
        {"dashboard naming an unknown show", "dashboard.json",
         R"({"heroItem": "no-such-show", "sections": []})"},
        {"channel without a schedule", "live-channels.json", R"({"channels": [{"title": "x"}]})"},
        {"programme of no length", "live-channels.json",
         R"({"channels": [{"title": "x", "schedule": [{"title": "y", "minutes": 0}]}]})"},
        {"show without an id", "catalogue.json",
         R"({"channels": [], "genres": [], "shows": [{"name": "x"}]})"},
        {"logo that is neither PNG nor JPEG", "live-channels.json",
         R"({"channels": [{"title": "x", "logo": "https://{{host}}/images/x.gif",
                           "schedule": [{"title": "y", "minutes": 30}]}]})"},
        {"click-through that is a number",
         "ads.json",
         R"({"units": [{"unit": "/6022/a", "clickThrough": 3}]})",
         {"ads.json", "/6022/a", "\"clickThrough\""}},
        {"channel name that is a number",
         "catalogue.json",
         R"({"channels": [{"slug": "one", "displayName": 1}], "genres": [], "shows": []})",
         {"catalogue.json", "channel one", "\"displayName\""}},
        {"programme of 2^32 + 30 minutes",
         "live-channels.json",
         R"({"channels": [{"title": "x", "schedule": [{"title": "y", "minutes": 4294967326}]}]})",
         {"live-channels.json", "live channel x", "\"minutes\""}},
        {"programme of 2^64 - 1 minutes",
         "live-channels.json",
         R"({"channels": [{"title": "x",
                           "schedule": [{"title": "y", "minutes": 18446744073709551615}]}]})",
         {"live-channels.json", "live channel x", "\"minutes\""}},
        {"genre name that is a number",
         "catalogue.json",
         catalogueWith(
             [](nlohmann::json& catalogue) { catalogue["genres"][0]["displayName"] = 7; }),
         {"catalogue.json", "genre drama", "\"displayName\""}},
        {"cue points of the wrong type",
         "catalogue.json",
         catalogueWith([](nlohmann::json& catalogue) {
             auto& episode = catalogue["shows"][0]["episodes"][0];
             episode["cuePoints"] = R"([{"time": "x"}, 5])"_json;
         }),
         {"catalogue.json", "show harbour-lights, video hl-s01e01", "\"cuePoints\""}},
        {"live channel that is no object",
         "live-channels.json",
         R"({"channels": [3]})",
         {"live-channels.json", "a live channel is not an object"}},
        {"app parameters nested 100,000 deep",
         "app-params.json",
         nested("a", 100000),
         {"app-params.json", "nested more than"}},
        {"catalogue nested 50,000 deep",
         "catalogue.json",
         nested("channels", 50000),
         {"catalogue.json", "nested more than"}},
    };
    for (const auto& c : cases) {
        const auto folder = DataFolder::root() / "fixtures" / c.name;
        if (c.file) {
            std::filesystem::create_directories(folder);
            // Every default file is copied first, so the case's single file is the only thing
            // refused.
            for (const auto& entry : std::filesystem::directory_iterator(source)) {
                std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
            }
            // Truncating replaces the copied file completely with the case's contents.
            std::ofstream(folder / c.file, std::ios::trunc) << c.contents;
        }
        try {
            (void)DevServer::start({.fixturesDirectory = folder});
            ADD_FAILURE() << c.name << ": the start went on";
        } catch (const DevServerError& error) {
            for (const auto& named : c.named) {
                EXPECT_THAT(error.what(), HasSubstr(named)) << c.name;
            }
        }
    }
}

TEST_F(DevServerTest, ServesTheIdentityServiceBesideTheContentApi) {
    const auto origin = "https://127.0.0.1:" + std::to_string(server->port());
    // The identity service answers on the same origin and port as the content API, under its own
    // path prefix.
    const auto reply = client->post(origin + "/identity/accounts.isAvailableLoginID",
                                    R"({"loginID": "new.viewer@example.com"})",
                                    {"Content-Type: application/json", "X-Api-Key: test-key"});
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json().value("errorCode", -1), 0);
    EXPECT_EQ(reply.json().value("isAvailable", false), true);
}

// What the server makes is gzipped for any client that takes gzip, and never Brotli-encoded
// (whose encoder is slow here), whatever else the client accepts.
TEST_F(DevServerTest, CompressesItsJsonWithGzipOnlyWhenAccepted) {
    const struct {
        const char* acceptEncoding;
        // An empty optional means no Content-Encoding header at all.
        std::optional<std::string> encoding;
    } cases[] = {
        {"deflate, gzip, br, zstd", "gzip"},
        {"GZIP;q=0.5", "gzip"},
        {"*", "gzip"},
        {"br", std::nullopt},
        {"gzip;q=0, br", std::nullopt},
        {"identity", std::nullopt},
        {nullptr, std::nullopt},
    };
    const std::string plain = client->get(url("dashboard")).body;
    for (const auto& c : cases) {
        const std::string name = c.acceptEncoding ? c.acceptEncoding : "(none)";
        std::vector<std::string> headers;
        if (c.acceptEncoding) {
            headers.push_back(std::string("Accept-Encoding: ") + c.acceptEncoding);
        }
        const auto reply = client->get(url("dashboard"), headers);
        ASSERT_THAT(reply.status, Eq(200)) << name;
        EXPECT_THAT(reply.header("content-encoding"), Eq(c.encoding)) << name;
        // Vary is sent on every reply, compressed or not, so caches keep the two forms apart.
        EXPECT_THAT(reply.header("vary"), Optional(Eq("Accept-Encoding"))) << name;
        if (c.encoding) {
            // 1f 8b are gzip's magic bytes. The compressed body must also be under half the plain
            // size.
            EXPECT_THAT(reply.body.substr(0, 2), Eq("\x1f\x8b")) << name;
            EXPECT_THAT(reply.body.size(), testing::Lt(plain.size() / 2)) << name;
        } else {
            EXPECT_THAT(reply.body, Eq(plain)) << name;
        }
    }
}

// Copying or printing JSON recurses once per level: a body nested tens of thousands deep is
// refused before the server builds it, wherever a body is read; one at the app's own limit is
// read as usual.
TEST_F(DevServerTest, RefusesBodiesNestedDeeperThanTheAppReads) {
    // Builds `depth` levels of brackets.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto origin = "https://127.0.0.1:" + std::to_string(server->port());
    const struct {
        const char* name;
        std::string path;
        std::vector<std::string> headers;
        std::function<std::string(int depth)> body;
    } cases[] = {
        {"identity JSON",
         "/identity/accounts.isAvailableLoginID",
         {"X-Api-Key: test-key"},
         [&](int depth) { return R"({"loginID": )" + nested(depth - 1) + "}"; }},
        {"identity form",
         "/identity/accounts.setAccountInfo",
         {"Content-Type: application/x-www-form-urlencoded", "X-Api-Key: test-key"},
         [&](int depth) { return "profile=" + nested(depth); }},
        {"watch history", "/vela-api/v3/user/history", {"userToken: viewer"}, nested},
        {"analytics", "/collect/pipeline", {"Authorization: Bearer any-key"}, nested},
    };
    for (const auto& c : cases) {
        // 30,000 levels must be refused with a 400 whose message mentions the nesting.
        const auto deep = client->post(origin + c.path, c.body(30'000), c.headers);
        EXPECT_THAT(deep.status, Eq(400)) << c.name;
        EXPECT_THAT(deep.json().value("message", ""), HasSubstr("nested")) << c.name;

        // 32 levels may get any status, but the request must go through and not be refused for its
        // nesting.
        const auto atLimit = client->post(origin + c.path, c.body(32), c.headers);
        EXPECT_THAT(atLimit.result, Eq(CURLE_OK)) << c.name;
        EXPECT_THAT(atLimit.json().value("message", ""), Not(HasSubstr("nested"))) << c.name;
    }
}

}  // namespace lumora::devserver
