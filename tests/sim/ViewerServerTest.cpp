#include "sim/ViewerServer.h"

#include <future>

#include <gmock/gmock.h>
#include <httplib.h>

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

TEST_F(ViewerServerTest, RefusesOtherSitesOtherHostNamesAndAnythingButTheTablesCommands) {
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        httplib::Headers headers;
        std::string body;
        std::string contentType;
        int status;
        bool withOrigin = true;
    };
    const std::string network = R"({"command": "network", "argument": "off"})";
    const std::vector<Case> cases = {
        {"another host name (DNS rebinding)", "GET", "/", {{"Host", "evil.example"}}, "", "", 403},
        {"stream for another site", "GET", "/events", {{"Origin", "http://evil.example"}}, "", "",
         403},
        {"stream fetched cross-site", "GET", "/events", {{"Sec-Fetch-Site", "cross-site"}}, "", "",
         403},
        {"command without an origin", "POST", "/command", {}, network, "application/json", 403,
         false},
        {"command from another site", "POST", "/command", {{"Origin", "http://evil.example"}},
         network, "application/json", 403},
        {"command as a form", "POST", "/command", {}, "command=network", "text/plain", 415},
        {"not JSON", "POST", "/command", {}, "network off", "application/json", 400},
        {"not a host command", "POST", "/command", {}, R"({"command": "sh"})",
         "application/json", 400},
        {"quit is the host's own", "POST", "/command", {}, R"({"command": "quit"})",
         "application/json", 400},
        {"a second line", "POST", "/command", {},
         R"({"command": "tap", "argument": "x\nquit"})", "application/json", 400},
        {"argument not text", "POST", "/command", {}, R"({"command": "wait", "argument": 1})",
         "application/json", 400},
        {"unknown field", "POST", "/command", {}, R"({"command": "idle", "run": "x"})",
         "application/json", 400},
        {"screenshot outside its folder", "POST", "/command", {},
         R"({"command": "screenshot", "argument": "../../home.png"})", "application/json", 400},
        {"screenshot at an absolute path", "POST", "/command", {},
         R"({"command": "screenshot", "argument": "/tmp/x.png"})", "application/json", 400},
        {"too large", "POST", "/command", {},
         R"({"command": "type", "argument": ")" + std::string(20000, 'a') + "\"}",
         "application/json", 413},
    };
    for (const auto& c : cases) {
        const auto answer =
            request(c.method, c.path, c.headers, c.body, c.contentType, c.withOrigin);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(c.status, answer->status) << c.name << ": " << answer->body;
    }
    EXPECT_TRUE(NetworkReachabilityManager::sharedManager().isReachable());
}

}  // namespace
}  // namespace lumora::sim
