#include "sim/ViewerServer.h"

#include <future>

#include <gmock/gmock.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/RunLoop.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "services/devserver/DevServer.h"
#include "sim/HostSession.h"

namespace lumora::sim {
namespace {

using testing::HasSubstr;

// The viewer's server in this process, in front of a command runner that waits for lines.
class ViewerServerTest : public testing::Test {
  protected:
    ViewerServerTest()
        : devServer_(devserver::DevServer::start()),
          session_{options_, *devServer_},
          runner_(session_, [] {}),
          viewer_(0, ViewerServer::defaultPageFolder(), runner_, feed_) {
        runner_.keepOpen();
        runner_.start();
    }
    ~ViewerServerTest() override {
        viewer_.stop();
        NetworkReachabilityManager::sharedManager().setReachable(true);
    }

    // A POST comes from the page's own origin unless `headers` name another or `withOrigin` is
    // false; the main run loop turns meanwhile, as the host's does.
    httplib::Result request(const std::string& method, const std::string& path,
                            httplib::Headers headers = {}, const std::string& body = "",
                            const std::string& contentType = "application/json",
                            bool withOrigin = true) {
        const std::string origin = "http://127.0.0.1:" + std::to_string(viewer_.port());
        if (withOrigin && !headers.contains("Origin") && method == "POST") {
            headers.emplace("Origin", origin);
        }
        auto answer = std::async(std::launch::async, [&] {
            httplib::Client client("127.0.0.1", viewer_.port());
            return method == "GET" ? client.Get(path, headers)
                                   : client.Post(path, headers, body, contentType);
        });
        RunLoop::main().runUntil(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            30);
        return answer.get();
    }

    httplib::Result command(const std::string& body) {
        return request("POST", "/command", {}, body);
    }

    HostOptions options_;
    std::unique_ptr<devserver::DevServer> devServer_;
    HostSession session_;
    CommandRunner runner_;
    ScreenFeed feed_;
    ViewerServer viewer_;
};

TEST_F(ViewerServerTest, ServesThePageAndTheHostsCommandTable) {
    const auto page = request("GET", "/");
    ASSERT_TRUE(page);
    EXPECT_EQ(200, page->status);
    EXPECT_THAT(page->body, HasSubstr("<script src=\"/viewer.js\""));
    EXPECT_THAT(page->get_header_value("Content-Security-Policy"),
                HasSubstr("frame-ancestors 'none'"));
    EXPECT_EQ(200, request("GET", "/viewer.js")->status);
    EXPECT_EQ(404, request("GET", "/../sim/viewer/index.html")->status);
    EXPECT_EQ(404, request("GET", "/index.html")->status);
    EXPECT_EQ(404, request("GET", "/viewer-js")->status);

    const auto table = request("GET", "/commands");
    ASSERT_TRUE(table);
    EXPECT_THAT(table->body, HasSubstr(R"({"name":"network","usage":"network on | network off"})"));
    EXPECT_THAT(table->body, HasSubstr(R"("name":"tapat")"));
}

TEST_F(ViewerServerTest, ACommandFromThePageRunsInTheHostsQueue) {
    const auto accepted = command(R"({"command": "network", "argument": "off"})");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(200, accepted->status) << accepted->body;
    EXPECT_FALSE(NetworkReachabilityManager::sharedManager().isReachable());

    // The host's own error comes back to the page.
    const auto failed = command(R"({"command": "wait", "argument": "lots"})");
    ASSERT_TRUE(failed);
    EXPECT_EQ(422, failed->status);
    EXPECT_THAT(failed->body, HasSubstr("wait needs a number of seconds"));
}

TEST_F(ViewerServerTest, WhatACommandPrintsComesBackToThePage) {
    const auto echoed = command(R"({"command": "echo", "argument": "step one"})");
    ASSERT_TRUE(echoed);
    EXPECT_EQ(200, echoed->status);
    EXPECT_EQ("step one\n", nlohmann::json::parse(echoed->body).value("output", ""));

    // A failing command's print comes with its error; the next command starts a new transcript.
    const auto failed = command(R"({"command": "server", "argument": "nothing"})");
    ASSERT_TRUE(failed);
    EXPECT_EQ(422, failed->status);
    EXPECT_EQ("", nlohmann::json::parse(failed->body).value("output", "?"));
    const auto lockScreen = command(R"({"command": "lockscreen"})");
    ASSERT_TRUE(lockScreen);
    EXPECT_THAT(nlohmann::json::parse(lockScreen->body).value("output", ""),
                HasSubstr("lockscreen: nothing playing\nlockscreen: play off"));
}

TEST_F(ViewerServerTest, RefusesOtherSitesAndOtherHostNames) {
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        httplib::Headers headers;
        int status;
    };
    const std::vector<Case> cases = {
        {"another host name (DNS rebinding)", "GET", "/", {{"Host", "evil.example"}}, 403},
        {"stream for another site", "GET", "/events", {{"Origin", "http://evil.example"}}, 403},
        {"stream fetched cross-site", "GET", "/events", {{"Sec-Fetch-Site", "cross-site"}}, 403},
        {"command from another site", "POST", "/command", {{"Origin", "http://a.example"}}, 403},
        {"command from a page of another site",
         "POST",
         "/command",
         {{"Sec-Fetch-Site", "cross-site"}},
         403},
    };
    const std::string network = R"({"command": "network", "argument": "off"})";
    for (const auto& c : cases) {
        const auto answer = request(c.method, c.path, c.headers, network);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(c.status, answer->status) << c.name << ": " << answer->body;
    }
    // A browser names the origin of every POST, and a form from elsewhere can't send JSON.
    EXPECT_EQ(403, request("POST", "/command", {}, network, "application/json", false)->status);
    EXPECT_EQ(415, request("POST", "/command", {}, "command=network", "text/plain")->status);
    EXPECT_TRUE(NetworkReachabilityManager::sharedManager().isReachable());
}

TEST_F(ViewerServerTest, RefusesAnythingButOneOfTheTablesCommandsOnOneLine) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    const std::vector<Case> cases = {
        {"not JSON", "network off", 400},
        {"not an object", R"(["network", "off"])", 400},
        {"not a host command", R"({"command": "sh", "argument": "-c ls"})", 400},
        {"quit is the host's own", R"({"command": "quit"})", 400},
        {"a second line", R"({"command": "tap", "argument": "x\nquit"})", 400},
        {"argument not text", R"({"command": "wait", "argument": 1})", 400},
        {"unknown field", R"({"command": "idle", "run": "x"})", 400},
        {"screenshot outside its folder", R"({"command": "screenshot", "argument": "../a.png"})",
         400},
        {"screenshot at an absolute path", R"({"command": "screenshot", "argument": "/tmp/a.png"})",
         400},
        {"too large", R"({"command": "type", "argument": ")" + std::string(20000, 'a') + "\"}",
         413},
    };
    for (const auto& c : cases) {
        const auto answer = command(c.body);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(c.status, answer->status) << c.name << ": " << answer->body;
    }
}

}  // namespace
}  // namespace lumora::sim
