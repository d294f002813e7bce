/*
 * Checks the shared HTTPClient against a local HTTPS test server that the fixture starts for each
 * test: responses, redirects, failures mapped to URL-loading error codes, cancellation, connection
 * reuse, trust-anchor changes and TLS session resumption. The fixture constructor registers every
 * route before starting the server. It then makes the client trust only the fixture's certificate,
 * and its destructor resets the shared client before the server member is destroyed. Completions
 * arrive on the main run loop, so tests wait with settle() or RunLoop::main().runUntil rather than
 * reading promises straight away. Tests change process-wide singletons such as the reachability
 * manager, the client's trust and the installed clock.
 */
#include "platform/net/HTTPClient.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RawHTTPListener.h"
#include "TestHTTPSServer.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/RunAheadClock.h"
#include "platform/json/JSONTransformer.h"
#include "platform/net/JSONRequestSerializer.h"
#include "platform/net/JSONResponseSerializer.h"
#include "platform/net/NSURLError.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "services/devserver/SelfSignedCertificate.h"
#include "tests/support/PromiseTesting.h"

using lumora::devserver::SelfSignedCertificate;

namespace {

using namespace lumora::test;

const SelfSignedCertificate& serverCertificate() {
    static const auto certificate = SelfSignedCertificate::make(1, "IP:127.0.0.1");
    return certificate;
}

// A URL that fails to parse is recorded as a non-fatal failure naming the text. A file URL for "/"
// is returned so the test goes on instead of dereferencing an empty optional.
NSURL url(const std::string& text) {
    auto parsed = NSURL::URLWithString(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(NSURL::fileURLWithPath("/"));
}

// A loopback port that refuses connections: bound, never listening, held for the test.
class RefusingPort {
  public:
    // The address is value-initialised, so sin_port is 0 and bind lets the kernel choose a free
    // loopback port. getsockname then overwrites the address with the port actually bound.
    RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        // sin_port is in network byte order; it is converted so it can go straight into a URL
        // string.
        port_ = ntohs(address.sin_port);
    }
    // Closing the socket releases the port; until then no other socket can take it during the
    // test.
    ~RefusingPort() { ::close(socket_); }
    int port() const { return port_; }

  private:
    int socket_;
    int port_ = 0;
};

// A server of another authority than the fixture's. It keeps no connection alive, so its stop
// has none to wait out.
struct OtherAuthorityServer {
    // Routes and the keep-alive limit are set before start(), which begins serving. A limit of 1
    // closes each connection after its single request.
    OtherAuthorityServer() {
        server.routes().set_keep_alive_max_count(1);
        server.routes().Get("/json", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{}", "application/json");
        });
        server.start();
    }

    // Declared before server because members are built in declaration order and server takes this
    // certificate. A separate make() call gives a different certificate from serverCertificate()
    // with the same address, so only the trust anchors tell the two servers apart.
    const SelfSignedCertificate certificate = SelfSignedCertificate::make(1, "IP:127.0.0.1");
    TestHTTPSServer server{certificate};
};

// Whether a request to `site` fails for its certificate.
bool refusedAsUntrusted(const TestHTTPSServer& site) {
    // Sent through the shared client, so whatever trust anchors the test last set are the ones in
    // force.
    auto promise = HTTPClient::shared().send(HTTPRequest(url(site.URL("/json"))));
    settle(promise);
    // Any other outcome returns false, such as success or a rejection with another code.
    return promise.isRejected() && promise.error()->code == NSURLErrorServerCertificateUntrusted;
}

class HTTPClientTest : public testing::Test {
  public:
    HTTPClientTest() {
        auto& routes = server.routes();
        routes.Get("/json", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Cache-Control", "public, max-age=60");
            // httplib's set_header adds a second field rather than replacing the first, so the
            // response carries two Cache-Control lines for the client to join.
            response.set_header("Cache-Control", "max-age=30");
            response.set_header("X-Request-Id", "r-1");
            response.set_content(R"({"name":"Lumora","items":[1,2]})",
                                 "application/json; charset=utf-8");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content(R"({"error":"not found"})", "application/json");
        });
        routes.Get("/html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html></html>", "text/html");
        });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"name":)", "application/json");
        });
        routes.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/json");
        });
        // The handler blocks in holdUntilReleased() until the test calls server.release(), which
        // keeps a transfer in flight for as long as a test needs.
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            server.holdUntilReleased();
            response.set_content("{}", "application/json");
        });
        // Answers what it received.
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            // Assigning by name keeps only the last value when a field name repeats in the
            // request.
            nlohmann::json headers = nlohmann::json::object();
            for (const auto& [field, value] : request.headers) {
                headers[field] = value;
            }
            const nlohmann::json received = {
                {"method", request.method}, {"body", request.body}, {"headers", headers}};
            response.set_content(received.dump(), "application/json");
        };
        // POST and DELETE share the echo handler, so a DELETE body is checked the same way as a
        // POST body.
        routes.Post("/echo", echo);
        routes.Delete("/echo", echo);
        server.start();
        // After this, the fixture's own certificate is the only anchor; the failure and trust
        // tests replace it to provoke untrusted-certificate errors.
        client().setTrustedCertificatesPEM(serverCertificate().pem());
        // This bounds any transfer that hangs. The TimedOut case overrides it for one request with
        // 0.3.
        client().setTimeoutInterval(10);
    }

    ~HTTPClientTest() override {
        // Closes the client's kept-alive connections before the server stops.
        HTTPClient::resetShared();
    }

    // Every test reaches the process-wide client through this, so settings made by one helper
    // apply to all later sends in the test.
    static HTTPClient& client() { return HTTPClient::shared(); }

    // A rejection is recorded as a non-fatal failure with its description. A status-0 response for
    // the request's URL is returned, so callers' status checks fail visibly instead of
    // dereferencing an empty value.
    static HTTPResponse fetch(const HTTPRequest& request) {
        auto promise = client().send(request);
        settle(promise);
        if (!promise.isFulfilled()) {
            ADD_FAILURE() << promise.error()->localizedDescription();
            return HTTPResponse(request.URL, 0);
        }
        return *promise.value();
    }
    static HTTPResponse fetch(const NSURL& location) { return fetch(HTTPRequest(location)); }

    // Collects the distinct client source ports of the requests the server recorded. One port for
    // several requests means they all came over one TCP connection.
    std::set<int> remotePorts() const {
        std::set<int> ports;
        for (const auto& request : server.requests()) {
            ports.insert(request.remotePort);
        }
        return ports;
    }

    // Built before refusingPort and before the constructor body runs, so routes are added to a
    // server object that already exists.
    TestHTTPSServer server{serverCertificate()};
    RefusingPort refusingPort;
};

// No redirect happens, so the response URL equals the requested one.
TEST_F(HTTPClientTest, AGetAnswersStatusHeadersBodyAndFinalURL) {
    const HTTPResponse response = fetch(url(server.URL("/json")));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.URL.absoluteString(), server.URL("/json"));
    // The lookup ignores case: "x-request-id" finds the field the server sent as "X-Request-Id".
    EXPECT_EQ(response.valueForHTTPHeaderField("x-request-id"), "r-1");
    // Repeated fields join, as the platform's header dictionary has them.
    EXPECT_EQ(response.valueForHTTPHeaderField("CACHE-CONTROL"), "public, max-age=60, max-age=30");
    // The "; charset=utf-8" parameter is stripped from the MIME type.
    EXPECT_EQ(response.MIMEType(), "application/json");
    // Parses the body into a document, whose root is copied to nlohmann::json so it can be
    // compared structurally.
    auto object = JSONResponseSerializer().responseDocumentForResponse(response);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<JSONDocument>>(object));
    EXPECT_EQ(std::get<std::unique_ptr<JSONDocument>>(object)->root().copy(
                  JSONTransformers::kMaximumDictionaryDepth),
              (nlohmann::json{{"name", "Lumora"}, {"items", {1, 2}}}));
}

// set_redirect answers with a redirect to /json. The final 200 and the /json path show the client
// followed it and reports the final URL.
TEST_F(HTTPClientTest, ARedirectIsFollowedAndTheResponseHasTheFinalURL) {
    const HTTPResponse response = fetch(url(server.URL("/redirect")));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.URL.path(), "/json");
}

TEST_F(HTTPClientTest, CompletionsRunOnTheMainThreadOnALaterTurn) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> calls;
    auto succeeded = client().send(HTTPRequest(url(server.URL("/json"))));
    succeeded.then([&](const HTTPResponse&) { calls.push_back(std::this_thread::get_id()); });
    // Reachability is switched off only after the first send, so that transfer still succeeds
    // while the second send is rejected as offline.
    NetworkReachabilityManager::sharedManager().setReachable(false);
    auto offline = client().send(HTTPRequest(url(server.URL("/json"))));
    offline.catchError([&](const NSError&) { calls.push_back(std::this_thread::get_id()); });
    // Even the offline rejection, already settled by this point, has not run its callback, so
    // completions are deferred to a later loop turn.
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls.size() == 2; }, 10));
    // Both callbacks ran on the test's own thread, the one that runs the main loop.
    EXPECT_THAT(calls, testing::Each(mainThread));
}

// code is the serializer error expected for the route at path; statusCode is the HTTP status the
// error's user info must carry.
struct SerializerCase {
    const char* path;
    long code;
    long statusCode;
};

// gtest calls this to print a case, so failure messages name the route instead of dumping bytes.
void PrintTo(const SerializerCase& example, std::ostream* out) {
    *out << example.path;
}

class HTTPClientSerializerTest : public HTTPClientTest,
                                 public testing::WithParamInterface<SerializerCase> {};

// The responses come from the real server over the network, so the serializer sees the status,
// headers and URL exactly as the client delivered them.
TEST_P(HTTPClientSerializerTest, ARefusedResponseFailsWithTheSerializersError) {
    const SerializerCase& example = GetParam();
    const HTTPResponse response = fetch(url(server.URL(example.path)));
    auto object = JSONResponseSerializer().responseDocumentForResponse(response);
    ASSERT_TRUE(std::holds_alternative<NSError>(object));
    const NSError& error = std::get<NSError>(object);
    EXPECT_EQ(error.domain, "LumoraNet.error.serialization.response");
    EXPECT_EQ(error.code, example.code);
    EXPECT_EQ(error.userInfo[JSONResponseSerializer::StatusCodeErrorKey], example.statusCode);
    EXPECT_EQ(error.userInfo[JSONResponseSerializer::ResponseErrorKey]["URL"],
              server.URL(example.path));
    EXPECT_EQ(error.userInfo[NSURLErrorFailingURLStringErrorKey], server.URL(example.path));
}

// 404 is refused for its status. The HTML page is refused at status 200 for its content type, and
// the truncated body is refused at 200 when it fails to parse.
INSTANTIATE_TEST_SUITE_P(Responses, HTTPClientSerializerTest,
                         testing::Values(SerializerCase{"/missing", -1011, 404},
                                         SerializerCase{"/html", -1016, 200},
                                         SerializerCase{"/broken", 3840, 200}));

// The name becomes the test's suffix through the name generator given at instantiation.
struct FailureCase {
    const char* name;
    // Prepares the failure and answers the request to send.
    std::function<HTTPRequest(HTTPClientTest&)> prepare;
    // The NSURLError code the rejection must carry.
    NSURLErrorCode code;
    // True when the server is expected to see the request. Only when it is false does the test
    // check that the server counted no request.
    bool reachesServer;
};

void PrintTo(const FailureCase& example, std::ostream* out) {
    *out << example.name;
}

class HTTPClientFailureTest : public HTTPClientTest,
                              public testing::WithParamInterface<FailureCase> {};

TEST_P(HTTPClientFailureTest, AFailedTransferRejectsWithTheURLLoadingError) {
    const FailureCase& example = GetParam();
    // prepare may change the shared client or the reachability manager before the request is sent.
    const HTTPRequest request = example.prepare(*this);
    auto promise = client().send(request);
    settle(promise);
    ASSERT_TRUE(promise.isRejected());
    const NSError& error = *promise.error();
    EXPECT_EQ(error.domain, "NSURLErrorDomain");
    EXPECT_EQ(error.code, example.code) << error.userInfo.dump();
    // The key is spelled out as a literal so the test checks the actual user-info string, not just
    // a constant shared with the client.
    EXPECT_EQ(error.userInfo["NSErrorFailingURLStringKey"], request.URL.absoluteString());
    EXPECT_FALSE(error.userInfo[NSError::NSLocalizedDescriptionKey].get<std::string>().empty());
    if (!example.reachesServer) {
        EXPECT_EQ(server.requestCount(), 0u);
    }
    // Every failure path must drop the task from the client's active set by the time the promise
    // settles.
    EXPECT_EQ(client().activeTaskCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, HTTPClientFailureTest,
    testing::Values(FailureCase{"NotReachable",
                                [](HTTPClientTest& test) {
                                    // The client rejects the request before connecting, so the
                                    // server sees nothing.
                                    NetworkReachabilityManager::sharedManager().setReachable(false);
                                    return HTTPRequest(url(test.server.URL("/json")));
                                },
                                NSURLErrorNotConnectedToInternet, false},
                    FailureCase{"ConnectionRefused",
                                [](HTTPClientTest& test) {
                                    // Bound but not listening, so the connection is refused and no
                                    // TLS handshake starts.
                                    const int port = test.refusingPort.port();
                                    return HTTPRequest(
                                        url("https://127.0.0.1:" + std::to_string(port) + "/json"));
                                },
                                NSURLErrorCannotConnectToHost, false},
                    FailureCase{"HostNotFound",
                                [](HTTPClientTest&) {
                                    // The .invalid top-level domain is reserved and does not
                                    // resolve, so the lookup itself fails.
                                    return HTTPRequest(url("https://lumora-test.invalid/json"));
                                },
                                NSURLErrorCannotFindHost, false},
                    FailureCase{"CertificateOfAnotherAuthority",
                                [](HTTPClientTest& test) {
                                    // A freshly made certificate becomes the only anchor, so the
                                    // fixture server's own certificate no longer verifies.
                                    test.client().setTrustedCertificatesPEM(
                                        SelfSignedCertificate::make(1, "IP:127.0.0.1").pem());
                                    return HTTPRequest(url(test.server.URL("/json")));
                                },
                                NSURLErrorServerCertificateUntrusted, false},
                    FailureCase{"TrustedTextWithoutACertificate",
                                [](HTTPClientTest& test) {
                                    // Text with no certificate in it gives no anchor that matches
                                    // the server, so the handshake is refused as untrusted.
                                    test.client().setTrustedCertificatesPEM("not a certificate");
                                    return HTTPRequest(url(test.server.URL("/json")));
                                },
                                NSURLErrorServerCertificateUntrusted, false},
                    FailureCase{"CertificateNotAmongTheSystemsAnchors",
                                [](HTTPClientTest& test) {
                                    // The self-signed test certificate is not among the system's
                                    // anchors, so switching to them refuses the server.
                                    test.client().useSystemTrustedCertificates();
                                    return HTTPRequest(url(test.server.URL("/json")));
                                },
                                NSURLErrorServerCertificateUntrusted, false},
                    FailureCase{"CertificateForAnotherHost",
                                [](HTTPClientTest& test) {
                                    return HTTPRequest(url(
                                        "https://localhost:" + std::to_string(test.server.port()) +
                                        "/json"));
                                },
                                NSURLErrorServerCertificateUntrusted, false},
                    FailureCase{"TimedOut",
                                [](HTTPClientTest& test) {
                                    // The /slow handler holds the answer, so the 0.3 per-request
                                    // timeout fires long before the fixture's 10. The request has
                                    // already reached the server, hence reachesServer is true.
                                    HTTPRequest request(url(test.server.URL("/slow")));
                                    request.timeoutInterval = 0.3;
                                    return request;
                                },
                                NSURLErrorTimedOut, true},
                    FailureCase{"HeaderWithALineBreak",
                                [](HTTPClientTest& test) {
                                    HTTPRequest request(url(test.server.URL("/json")));
                                    // setValue takes the value first and the field name second.
                                    // The value's CR LF would start another header line, and the
                                    // client refuses it before anything is sent.
                                    request.headers.setValue("1\r\nX-Injected: 1", "X-Value");
                                    return request;
                                },
                                NSURLErrorBadURL, false},
                    FailureCase{"ResponseOverTheSizeLimit",
                                [](HTTPClientTest& test) {
                                    // The /json body is 31 bytes, over this 8-byte limit. The
                                    // request is still sent, because the limit applies only to the
                                    // response.
                                    test.client().setMaximumResponseSize(8);
                                    return HTTPRequest(url(test.server.URL("/json")));
                                },
                                NSURLErrorDataLengthExceedsMaximum, true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The offline rejection is in place as soon as send() returns, with no loop run; only its
// callbacks wait for a later turn.
TEST_F(HTTPClientTest, TheOfflineFailureIsAtHandWithoutRunningTheLoop) {
    NetworkReachabilityManager::sharedManager().setReachable(false);
    auto promise = client().send(HTTPRequest(url(server.URL("/json"))));
    ASSERT_TRUE(promise.isRejected());
    EXPECT_EQ(promise.error()->code, NSURLErrorNotConnectedToInternet);
}

// Three requests with one remote port show that the keep-alive connection is reused rather than
// reopened.
TEST_F(HTTPClientTest, SequentialRequestsShareOneConnection) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fetch(url(server.URL("/json"))).statusCode, 200);
    }
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(remotePorts().size(), 1u);
}

// Waiting until the server has the request makes the cancel land mid-transfer. cancel() settles
// the promise at once, and the second cancel leaves the Cancelled error as it was.
TEST_F(HTTPClientTest, CancellingRejectsWithCancelledAndEndsTheTransfer) {
    const HTTPTask task = client().dataTask(HTTPRequest(url(server.URL("/slow"))));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 1; }, 10));
    task.cancel();
    ASSERT_TRUE(task.promise().isRejected());
    EXPECT_EQ(task.promise().error()->code, NSURLErrorCancelled);
    EXPECT_EQ(client().activeTaskCount(), 0u);
    task.cancel();
    EXPECT_EQ(task.promise().error()->code, NSURLErrorCancelled);
}

// The Cancellation returned by cancelOnRelease cancels the task when it is destroyed at the end of
// the block; the promise stays pending while it lives.
TEST_F(HTTPClientTest, ARequestHandedToAnOwnerEndsWhenTheOwnerIsReleased) {
    const HTTPTask task = client().dataTask(HTTPRequest(url(server.URL("/slow"))));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 1; }, 10));
    {
        const Cancellation owner = task.cancelOnRelease();
        EXPECT_TRUE(task.promise().isPending());
    }
    ASSERT_TRUE(task.promise().isRejected());
    EXPECT_EQ(task.promise().error()->code, NSURLErrorCancelled);
    EXPECT_EQ(client().activeTaskCount(), 0u);
}

// The /slow transfer stays open for the whole test, so every wait below runs the loop while a
// transfer is pending.
TEST_F(HTTPClientTest, WhileATransferRunsTheLoopStillWakesForItsWatchesAndPosts) {
    const HTTPTask task = client().dataTask(HTTPRequest(url(server.URL("/slow"))));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 1; }, 10));

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    bool watched = false;
    // The writer thread's single byte makes the read end readable, which is the only thing that
    // can set watched.
    auto watch = RunLoop::main().watchDescriptor(ends[0], POLLIN, [&](short) { watched = true; });
    std::thread writer([&] { EXPECT_EQ(write(ends[1], "x", 1), 1); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return watched; }, 5));
    writer.join();
    // The watch is cancelled before the pipe ends are closed at the end, so the loop never polls a
    // closed descriptor.
    watch.cancel();

    bool posted = false;
    // The post comes from another thread; runUntil returning true shows the loop woke for it.
    std::thread poster([&] { RunLoop::main().post([&] { posted = true; }); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return posted; }, 5));
    poster.join();
    EXPECT_TRUE(task.promise().isPending());
    // Releasing and settling the held transfer lets the test end with nothing in flight.
    server.release();
    settle(task.promise());
    close(ends[0]);
    close(ends[1]);
}

// A timer 60 ahead is scheduled and the clock may run ahead until start+120. While the /slow
// answer is awaited, 0.5 of real waiting moves the clock by less than 5. After release, the answer
// comes first, then the timer, with the clock at about start+60 (within 1).
TEST_F(HTTPClientTest, AClockRunningAheadKeepsTheWallsPaceWhileAnAnswerIsAwaited) {
    const auto clock = std::make_shared<RunAheadClock>();
    Clock::install(clock);
    const double start = clock->now();
    std::vector<std::string> order;
    RunLoop::main().performAfterDelay(60, [&] { order.push_back("timer"); }).detach();
    clock->runAheadUntil(start + 120);
    const HTTPTask task = client().dataTask(HTTPRequest(url(server.URL("/slow"))));
    task.promise().then([&](const HTTPResponse&) { order.push_back("answer"); });

    EXPECT_FALSE(RunLoop::main().runUntil([&] { return !order.empty(); }, 0.5));
    EXPECT_LT(clock->now() - start, 5);
    server.release();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 2; }, 5));
    EXPECT_EQ(order, (std::vector<std::string>{"answer", "timer"}));
    EXPECT_NEAR(clock->now() - start, 60, 1);
}

// Cancelling after fulfilment leaves the 200 response in place rather than turning the promise
// into a rejection.
TEST_F(HTTPClientTest, CancellingAFinishedTaskChangesNothing) {
    const HTTPTask task = client().dataTask(HTTPRequest(url(server.URL("/json"))));
    settle(task.promise());
    task.cancel();
    ASSERT_TRUE(task.promise().isFulfilled());
    EXPECT_EQ(task.promise().value()->statusCode, 200);
}

TEST_F(HTTPClientTest, AJSONBodyAndTheSharedHeadersReachTheServer) {
    JSONRequestSerializer serializer;
    // With only GET and HEAD putting parameters in the URI, POST and DELETE carry them as a JSON
    // body.
    serializer.HTTPMethodsEncodingParametersInURI = {"GET", "HEAD"};
    serializer.setValue("device-1", "deviceId");
    serializer.setValue("iphone", "deviceType");
    // The empty userToken is left out of expectedHeaders because the test server's parser drops
    // empty fields; the last test checks it with a raw listener.
    serializer.setValue("", "userToken");
    const nlohmann::json parameters =
        nlohmann::json::array({{{"videoId", "v"}, {"brightcoveId", "b"}, {"currentPosition", 42}}});
    for (const char* method : {"POST", "DELETE"}) {
        SCOPED_TRACE(method);
        auto request = serializer.requestWithMethod(method, url(server.URL("/echo")), parameters);
        ASSERT_TRUE(std::holds_alternative<HTTPRequest>(request));
        nlohmann::json received =
            nlohmann::json::parse(fetch(std::get<HTTPRequest>(request)).body, nullptr, false);
        EXPECT_EQ(received["method"], method);
        // The echoed body is a string and is parsed again, so key order and spacing do not affect
        // the comparison.
        EXPECT_EQ(nlohmann::json::parse(received["body"].get<std::string>()), parameters);
        const nlohmann::json expectedHeaders = {{"Content-Type", "application/json"},
                                                {"deviceId", "device-1"},
                                                {"deviceType", "iphone"}};
        for (const auto& [field, value] : expectedHeaders.items()) {
            EXPECT_EQ(received["headers"][field], value) << field;
        }
    }
}

// The certificate goes into a file named by LUMORA_CA_FILE. The shared client is reset after
// setenv so that the next client() is a new instance, created with the variable already set.
TEST_F(HTTPClientTest, TheCertificateFileTheEnvironmentNamesIsTrusted) {
    const auto path = DataFolder::root() / "trusted.pem";
    std::ofstream(path) << serverCertificate().pem();
    setenv("LUMORA_CA_FILE", path.c_str(), 1);
    HTTPClient::resetShared();
    const HTTPResponse response = fetch(url(server.URL("/json")));
    // Unset straight after the fetch so shared clients made later in the run do not pick the file
    // up.
    unsetenv("LUMORA_CA_FILE");
    EXPECT_EQ(response.statusCode, 200);
}

// The certificates in force are exactly the last ones set, however often they change: the
// client is pointed at two servers of different authorities in turn.
TEST_F(HTTPClientTest, TrustedCertificatesSetAgainAreTheOnesUsed) {
    // Its own certificate differs from the fixture's, so each server is trusted only while its
    // certificate is the one set.
    const OtherAuthorityServer other;
    // A connection kept alive from before the change doesn't carry the old trust over.
    for (int round = 0; round < 2; ++round) {
        // Two rounds switch the trust back and forth more than once, so a stale earlier setting
        // would show up in the second round.
        SCOPED_TRACE(round);
        client().setTrustedCertificatesPEM(other.certificate.pem());
        EXPECT_EQ(fetch(url(other.server.URL("/json"))).statusCode, 200);
        EXPECT_TRUE(refusedAsUntrusted(server));
        client().setTrustedCertificatesPEM(serverCertificate().pem());
        EXPECT_EQ(fetch(url(server.URL("/json"))).statusCode, 200);
        EXPECT_TRUE(refusedAsUntrusted(other.server));
    }
}

// The two forms trust anchors are given in.
struct AnchorForm {
    const char* name;
    // Sets the given certificate as the shared client's only anchor, in this form's way.
    std::function<void(const SelfSignedCertificate&)> trust;
};

void PrintTo(const AnchorForm& form, std::ostream* out) {
    *out << form.name;
}

class HTTPClientAnchorTest : public HTTPClientTest,
                             public testing::WithParamInterface<AnchorForm> {};

// New anchors are in force for the next request even while a transfer made under the old ones is
// held open (its connection pool then lives on), and again once nothing is in flight.
TEST_P(HTTPClientAnchorTest, NewAnchorsAreInForceWhileATransferRuns) {
    const auto& trust = GetParam().trust;
    const OtherAuthorityServer other;
    // The first fetch leaves a kept-alive connection under the old anchors. The held /slow request
    // makes the server's count reach 2, which proves that transfer is in flight.
    trust(serverCertificate());
    EXPECT_EQ(fetch(url(server.URL("/json"))).statusCode, 200);
    const HTTPTask held = client().dataTask(HTTPRequest(url(server.URL("/slow"))));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 2; }, 10));

    // While the held transfer stays open, the new anchor already refuses the fixture server and
    // admits the other one.
    trust(other.certificate);
    EXPECT_TRUE(refusedAsUntrusted(server));
    EXPECT_EQ(fetch(url(other.server.URL("/json"))).statusCode, 200);
    EXPECT_TRUE(held.promise().isPending());
    server.release();
    settle(held.promise());
    // The held transfer, begun under the old anchors, still completes normally after the switch.
    EXPECT_TRUE(held.promise().isFulfilled());

    trust(serverCertificate());
    EXPECT_EQ(fetch(url(server.URL("/json"))).statusCode, 200);
    EXPECT_TRUE(refusedAsUntrusted(other.server));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HTTPClientAnchorTest,
    testing::Values(AnchorForm{"PEM",
                               [](const SelfSignedCertificate& certificate) {
                                   HTTPClient::shared().setTrustedCertificatesPEM(
                                       certificate.pem());
                               }},
                    // One file, rewritten each time.
                    AnchorForm{"File",
                               [](const SelfSignedCertificate& certificate) {
                                   // The same path is rewritten on every call, so the new anchors
                                   // taking effect shows the file is read on each set rather than
                                   // remembered by its path.
                                   const auto path = DataFolder::root() / "anchors.pem";
                                   std::ofstream(path, std::ios::trunc) << certificate.pem();
                                   HTTPClient::shared().setTrustedCertificatesFile(path.string());
                               }}),
    [](const testing::TestParamInfo<AnchorForm>& info) { return info.param.name; });

// Each request to a server that keeps no connection alive opens a new one: all but the first
// resume the first one's TLS session, until the trusted certificates are set again.
TEST_F(HTTPClientTest, NewConnectionsResumeTheHostsTLSSessionUnderTheSameTrust) {
    // With one request per connection, every fetch opens a new TLS connection, and resumption
    // shows up in the server's session statistics.
    TestHTTPSServer closing{serverCertificate()};
    closing.routes().set_keep_alive_max_count(1);
    closing.routes().Get("/json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    closing.start();
    // SSL_CTX_sess_hits counts sessions the server resumed from its cache.
    SSL_CTX* serverContext = closing.routes().ssl_context();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fetch(url(closing.URL("/json"))).statusCode, 200);
    }
    // Three fetches: the first does a full handshake and the other two resume its session, giving
    // 2 hits.
    EXPECT_EQ(SSL_CTX_sess_hits(serverContext), 2);
    // The same certificates set again: a full handshake verifies the server anew.
    client().setTrustedCertificatesPEM(serverCertificate().pem());
    EXPECT_EQ(fetch(url(closing.URL("/json"))).statusCode, 200);
    // The full handshake after the reset adds no hit, so the count stays at 2.
    EXPECT_EQ(SSL_CTX_sess_hits(serverContext), 2);
    EXPECT_EQ(fetch(url(closing.URL("/json"))).statusCode, 200);
    // The next connection resumes the session from that new handshake, bringing the count to 3.
    EXPECT_EQ(SSL_CTX_sess_hits(serverContext), 3);
}

// The test server's parser drops fields with empty values, so this one reads the bytes sent.
TEST_F(HTTPClientTest, AFieldWithAnEmptyValueIsSentEmpty) {
    // The listener answers 204 and keeps the raw request head for inspection.
    RawHTTPListener listener;
    HTTPRequest request(url("http://127.0.0.1:" + std::to_string(listener.port()) + "/"));
    request.headers.setValue("", "userToken");
    EXPECT_EQ(fetch(request).statusCode, 204);
    // The regex allows any number of spaces between the colon and the line end, but no other
    // characters.
    EXPECT_THAT(listener.requestHead(), testing::ContainsRegex("\r\nuserToken: *\r\n"));
}

}  // namespace
