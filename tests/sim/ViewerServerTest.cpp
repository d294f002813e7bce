#include "sim/ViewerServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <thread>

#include <fmt/format.h>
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
using testing::Not;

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

// A client of the viewer on a socket of its own, writing raw bytes.
class RawClient {
  public:
    explicit RawClient(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(socket_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool send(const std::string& bytes) {
        return connected_ && ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                                 static_cast<ssize_t>(bytes.size());
    }
    // What the server answered within `timeout`, up to its closing the connection.
    std::string answer(std::chrono::milliseconds timeout) {
        std::string answered;
        pollfd watched{socket_, POLLIN, 0};
        char buffer[4096];
        while (::poll(&watched, 1, static_cast<int>(timeout.count())) > 0) {
            const auto count = ::recv(socket_, buffer, sizeof buffer, 0);
            if (count <= 0) {
                ended_ = true;
                break;
            }
            answered.append(buffer, static_cast<std::size_t>(count));
        }
        return answered;
    }
    // Whether answer() found the connection closed.
    bool ended() const { return ended_; }
    // Sends `bytes` one at a time, `pause` apart; whether the server closed the connection
    // before they were all sent.
    bool dripWasCutOff(const std::string& bytes, std::chrono::milliseconds pause) {
        for (const char byte : bytes) {
            pollfd watched{socket_, POLLIN, 0};
            if (!send(std::string(1, byte)) ||
                ::poll(&watched, 1, static_cast<int>(pause.count())) > 0) {
                return true;
            }
        }
        return false;
    }

  private:
    int socket_;
    bool connected_ = false;
    bool ended_ = false;
};

TEST_F(ViewerServerTest, AChunkedCommandIsHeldToTheLimitAndNotReadFurther) {
    RawClient client(viewer_.port());
    const std::string port = std::to_string(viewer_.port());
    ASSERT_TRUE(client.send("POST /command HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                            "\r\nOrigin: http://127.0.0.1:" + port +
                            "\r\nContent-Type: application/json\r\n"
                            "Transfer-Encoding: chunked\r\n\r\n"));
    const std::string chunk(4096, ' ');
    for (int count = 0; count < 5; ++count) {
        ASSERT_TRUE(client.send("1000\r\n" + chunk + "\r\n"));
    }
    // No last chunk: the answer comes once the body passes the limit, without waiting for more.
    std::string answer;
    RunLoop::main().runUntil(
        [&] {
            answer += client.answer(std::chrono::milliseconds(50));
            return !answer.empty();
        },
        10);
    EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 413"));
    EXPECT_THAT(answer, HasSubstr("Connection: close"));
}

// A body that can't be read within the limit is refused before it is read, and the connection
// ends with the answer: what follows is never taken for further requests (here a command
// hidden in the body, which would turn the network off).
TEST_F(ViewerServerTest, ABodyItWontReadIsRefusedAndTheConnectionEnds) {
    const std::string port = std::to_string(viewer_.port());
    const std::string start = "POST /command HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                              "\r\nOrigin: http://127.0.0.1:" + port +
                              "\r\nContent-Type: application/json\r\n";
    const std::string network = R"({"command": "network", "argument": "off"})";
    const std::string hidden =
        start + "Content-Length: " + std::to_string(network.size()) + "\r\n\r\n" + network;
    const std::string padding(20000, ' ');
    const std::string chunkedPadding = fmt::format("{:x}\r\n{}\r\n", padding.size(), padding);
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"no length and no chunks", start + "\r\n" + padding + "\r\n" + hidden, "411"},
        {"chunks past the limit",
         start + "Transfer-Encoding: chunked\r\n\r\n" + chunkedPadding + "0\r\n\r\n" + hidden,
         "413"},
        {"a length past the limit", start + "Content-Length: 20000\r\n\r\n" + padding + hidden,
         "413"},
        {"a length of no number", start + "Content-Length: 1e3\r\n\r\n" + hidden, "400"},
        {"a GET with a body",
         "GET /commands HTTP/1.1\r\nHost: 127.0.0.1:" + port +
             "\r\nContent-Length: " + std::to_string(hidden.size()) + "\r\n\r\n" + hidden,
         "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(viewer_.port());
        client.send(c.request);
        std::string answer;
        RunLoop::main().runUntil(
            [&] {
                answer += client.answer(std::chrono::milliseconds(50));
                return client.ended();
            },
            10);
        EXPECT_TRUE(client.ended());
        EXPECT_THAT(answer, testing::StartsWith(std::string("HTTP/1.1 ") + c.status));
        EXPECT_THAT(answer, HasSubstr("Connection: close"));
        // One answer only: nothing after the body was run or answered.
        EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos);
        EXPECT_TRUE(NetworkReachabilityManager::sharedManager().isReachable());
    }
}

TEST_F(ViewerServerTest, OtherMethodsAndPathsAreRefusedBeforeTheirBodyIsRead) {
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"POST", "/events"}, {"PUT", "/command"}, {"DELETE", "/"}}) {
        RawClient client(viewer_.port());
        const std::string port = std::to_string(viewer_.port());
        ASSERT_TRUE(client.send(method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                "\r\nOrigin: http://127.0.0.1:" + port +
                                "\r\nContent-Type: application/json\r\n"
                                "Transfer-Encoding: chunked\r\n\r\n1000\r\n"));
        EXPECT_THAT(client.answer(std::chrono::seconds(5)), testing::StartsWith("HTTP/1.1 405"))
            << method << " " << path;
    }
}

// Clients that drip a request's headers or body, or connect and say nothing, are cut off at the
// request's deadline, and a command from the page is answered meanwhile.
TEST_F(ViewerServerTest, SlowAndIdleClientsCantHoldEveryWorkerFromACommand) {
    using namespace std::chrono_literals;
    std::vector<std::future<bool>> dripping;
    const std::string port = std::to_string(viewer_.port());
    const std::string headers = "GET /commands HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                "\r\nX-Padding: " + std::string(300, 'x') + "\r\n\r\n";
    for (int client = 0; client < 24; ++client) {
        dripping.push_back(std::async(std::launch::async, [this, &headers] {
            return RawClient(viewer_.port()).dripWasCutOff(headers, 100ms);
        }));
    }
    // Whole headers, then a body that never ends in time.
    const std::string body = R"({"command": "echo", "argument": ")" + std::string(300, 'x') + "\"}";
    for (int client = 0; client < 16; ++client) {
        dripping.push_back(std::async(std::launch::async, [this, &port, &body] {
            RawClient dripper(viewer_.port());
            return !dripper.send("POST /command HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                 "\r\nOrigin: http://127.0.0.1:" + port +
                                 "\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n") ||
                   dripper.dripWasCutOff(body, 100ms);
        }));
    }
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int client = 0; client < 100; ++client) {
        idle.push_back(std::make_unique<RawClient>(viewer_.port()));
    }
    // Its client gives up after 5 s, well before the drippers would end (30 s).
    const auto accepted = command(R"({"command": "network", "argument": "off"})");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(200, accepted->status);
    for (auto& client : dripping) {
        EXPECT_TRUE(client.get());
    }
}

// An answer's body goes out at once after its headers, without waiting for the client's
// delayed acknowledgement: every command of the page would pay some 40 ms otherwise.
TEST_F(ViewerServerTest, ItsConnectionsSendWithoutDelay) {
    RawClient client(viewer_.port());
    const std::string port = std::to_string(viewer_.port());
    ASSERT_TRUE(client.send("GET /commands HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n"));
    RunLoop::main().runUntil([&] { return !client.answer(std::chrono::milliseconds(50)).empty(); },
                             10);
    int served = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int socket = std::stoi(entry.path().filename().string());
        sockaddr_in local{};
        socklen_t length = sizeof local;
        int listening = 0;
        socklen_t flagLength = sizeof listening;
        if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != viewer_.port() ||
            ::getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) != 0 ||
            listening != 0) {
            continue;
        }
        int noDelay = 0;
        flagLength = sizeof noDelay;
        ASSERT_EQ(::getsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, &flagLength), 0);
        EXPECT_NE(noDelay, 0);
        ++served;
    }
    EXPECT_EQ(served, 1);
}

// The screen goes to a few viewers at a time; the rest are refused until one leaves, whose place
// is free at once, though the screen is still and its stream had nothing to send.
TEST_F(ViewerServerTest, AViewerWhoLeavesFreesTheirPlaceAtOnce) {
    using namespace std::chrono_literals;
    const std::string port = std::to_string(viewer_.port());
    const auto watch = [&] {
        auto client = std::make_unique<RawClient>(viewer_.port());
        client->send("GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n");
        return client;
    };
    const auto firstAnswer = [](RawClient& client) {
        std::string answer;
        for (int tries = 0; tries < 100 && answer.empty(); ++tries) {
            answer = client.answer(50ms);
        }
        return answer;
    };
    std::vector<std::unique_ptr<RawClient>> viewers;
    for (int viewer = 0; viewer < 4; ++viewer) {
        viewers.push_back(watch());
        EXPECT_THAT(firstAnswer(*viewers.back()), testing::StartsWith("HTTP/1.1 200")) << viewer;
    }
    auto refused = watch();
    const auto refusal = firstAnswer(*refused);
    EXPECT_THAT(refusal, testing::StartsWith("HTTP/1.1 503"));
    EXPECT_THAT(refusal, HasSubstr("too many viewers"));

    viewers.front().reset();
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    std::string answer;
    for (;;) {
        answer = firstAnswer(*watch());
        if (answer.starts_with("HTTP/1.1 200") || std::chrono::steady_clock::now() > deadline) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 200"));
}

TEST_F(ViewerServerTest, ACommandFromThePageRunsInTheHostsQueue) {
    const auto accepted = command(R"({"command": "network", "argument": "off"})");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(200, accepted->status) << accepted->body;
    EXPECT_FALSE(NetworkReachabilityManager::sharedManager().isReachable());

    // The host's own error comes back to the page.
    const auto failed = command(R"({"command": "tap", "argument": "#nowhere"})");
    ASSERT_TRUE(failed);
    EXPECT_EQ(422, failed->status);
    EXPECT_THAT(failed->body, HasSubstr(R"(nothing on screen to tap for \"#nowhere\")"));
}

// A command the page gave up on (503) is not run if it had not started; one under way runs to
// its end. Here the page's limit is a second: a `wait 3` under way, a `network off` behind it.
TEST_F(ViewerServerTest, ACommandThePageGaveUpOnIsNotRunLater) {
    using namespace std::chrono_literals;
    ViewerServer impatient(0, ViewerServer::defaultPageFolder(), runner_, feed_, 1s);
    const auto send = [&](std::string body) {
        return std::async(std::launch::async, [&impatient, body] {
            httplib::Client client("127.0.0.1", impatient.port());
            client.set_read_timeout(30);
            const std::string origin = "http://127.0.0.1:" + std::to_string(impatient.port());
            return client.Post("/command", {{"Origin", origin}}, body, "application/json");
        });
    };
    auto waiting = send(R"({"command": "wait", "argument": "3"})");
    RunLoop::main().runUntil([] { return false; }, 0.3);
    auto queued = send(R"({"command": "network", "argument": "off"})");
    const auto answered = [](std::future<httplib::Result>& answer) {
        return answer.wait_for(0s) == std::future_status::ready;
    };
    RunLoop::main().runUntil([&] { return answered(waiting) && answered(queued); }, 10);
    ASSERT_TRUE(answered(waiting) && answered(queued));
    const auto waitAnswer = waiting.get();
    const auto queuedAnswer = queued.get();
    ASSERT_TRUE(waitAnswer && queuedAnswer);
    EXPECT_EQ(503, waitAnswer->status);
    EXPECT_EQ(503, queuedAnswer->status);
    EXPECT_THAT(queuedAnswer->body, HasSubstr("one that had not started will not run"));

    // The wait ends, and the line behind it is passed over.
    const auto echoed = request("POST", "/command", {}, R"({"command": "echo", "argument": "x"})");
    ASSERT_TRUE(echoed);
    EXPECT_EQ(200, echoed->status);
    EXPECT_TRUE(NetworkReachabilityManager::sharedManager().isReachable());
    impatient.stop();
}

// The page logs a command as the terminal shows it: what is typed may be a password.
TEST_F(ViewerServerTest, TheAnswerNamesTheCommandAsTheTerminalShowsIt) {
    const auto typed = command(R"({"command": "type", "argument": "SuperSecret-Password-1"})");
    ASSERT_TRUE(typed);
    EXPECT_EQ(422, typed->status);
    EXPECT_THAT(typed->body, Not(HasSubstr("SuperSecret")));
    EXPECT_EQ("type (the text is not shown)", nlohmann::json::parse(typed->body).value("line", ""));

    const auto echoed = command(R"({"command": "echo", "argument": "step one"})");
    ASSERT_TRUE(echoed);
    EXPECT_EQ("echo step one", nlohmann::json::parse(echoed->body).value("line", ""));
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
        {"a NUL after the object", std::string(R"({"command": "idle"})") + '\0' + "{{{", 400},
        {"nested too deep",
         R"({"command": )" + std::string(5000, '[') + std::string(5000, ']') + "}", 400},
        // The page's request ends within its own limit.
        {"a wait past the page's limit", R"({"command": "wait", "argument": "61"})", 400},
        {"a wait of no number", R"({"command": "wait", "argument": "1e400"})", 400},
    };
    for (const auto& c : cases) {
        const auto answer = command(c.body);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(c.status, answer->status) << c.name << ": " << answer->body;
    }
}

}  // namespace
}  // namespace lumora::sim
