#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <openssl/ssl.h>

#include "services/devserver/DevServer.h"
#include "tests/services/devserver/HttpsClient.h"

namespace lumora::devserver {

using namespace std::chrono_literals;
using testing::Each;
using testing::Eq;

namespace {

// A client that completes the TLS handshake and then sends a request's headers or body one byte
// at a time, `pause` apart, as a client on a bad link (or one out to hold a worker) would.
class DrippingClient {
  public:
    DrippingClient(const DevServer& server, std::chrono::milliseconds pause) : pause_(pause) {
        context_ = SSL_CTX_new(TLS_client_method());
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(server.port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        connection_ = SSL_new(context_);
        SSL_set_fd(connection_, socket_);
        connected_ = connected_ && SSL_connect(connection_) == 1;
    }
    ~DrippingClient() {
        SSL_free(connection_);
        ::close(socket_);
        SSL_CTX_free(context_);
    }
    DrippingClient(const DrippingClient&) = delete;
    DrippingClient& operator=(const DrippingClient&) = delete;

    // Sends `whole` at once and drips `dripped`; answers whether the server closed the
    // connection before it was all sent.
    bool wasCutOff(const std::string& whole, const std::string& dripped) {
        if (!connected_) {
            return false;
        }
        if (!send(whole)) {
            return true;
        }
        for (const char byte : dripped) {
            if (SSL_write(connection_, &byte, 1) != 1 || _serverClosed()) {
                return true;
            }
        }
        return false;
    }
    bool wasCutOff() {
        return wasCutOff("",
                         "GET /vela-api/v3/dashboard HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " +
                             std::string(200, 'x') + "\r\n\r\n");
    }
    bool send(const std::string& bytes) {
        return bytes.empty() ||
               SSL_write(connection_, bytes.data(), static_cast<int>(bytes.size())) ==
                   static_cast<int>(bytes.size());
    }
    // What the server answers until it ends the connection (or says nothing for 5 s); whether it
    // ended it.
    std::pair<std::string, bool> answerUntilTheEnd() {
        std::string answer;
        char buffer[4096];
        for (;;) {
            pollfd watched{socket_, POLLIN, 0};
            if (SSL_pending(connection_) == 0 && ::poll(&watched, 1, 5000) <= 0) {
                return {answer, false};
            }
            const int count = SSL_read(connection_, buffer, sizeof buffer);
            if (count <= 0) {
                return {answer, true};
            }
            answer.append(buffer, static_cast<std::size_t>(count));
        }
    }

  private:
    std::chrono::milliseconds pause_;
    SSL_CTX* context_ = nullptr;
    SSL* connection_ = nullptr;
    int socket_ = -1;
    bool connected_ = false;

    // Waits out the pause; the server says nothing before the headers end unless it closes.
    bool _serverClosed() {
        pollfd watched{socket_, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(pause_.count())) == 0) {
            return false;
        }
        char byte = 0;
        return SSL_read(connection_, &byte, 1) <= 0;
    }
};

// Sends every GET at once, each on a fresh connection; answers each one's status (0 when it
// failed).
std::vector<long> getAllAtOnce(const std::vector<std::string>& urls, const std::string& pem) {
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles;
    curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_COPY};
    for (const auto& url : urls) {
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob);
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, 60L);
        curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(
            handle, CURLOPT_WRITEFUNCTION,
            +[](char*, size_t size, size_t count, void*) { return size * count; });
        curl_multi_add_handle(multi, handle);
        handles.push_back(handle);
    }
    for (int running = 1; running > 0;) {
        curl_multi_perform(multi, &running);
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    std::vector<long> statuses;
    for (CURL* handle : handles) {
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        statuses.push_back(status);
        curl_multi_remove_handle(multi, handle);
        curl_easy_cleanup(handle);
    }
    curl_multi_cleanup(multi);
    return statuses;
}

}  // namespace

// Clients that hold a connection by sending its headers slowly are cut off at the header
// deadline, and a burst of clients beside them is served in full (none refused at the listen
// queue, none starved of a worker).
TEST(DevServerLoadTest, SlowHeadersAreCutOffWhileABurstIsServed) {
    const auto server = DevServer::start();
    std::vector<std::future<bool>> dripping;
    for (int client = 0; client < 8; ++client) {
        dripping.push_back(std::async(
            std::launch::async, [&server] { return DrippingClient(*server, 100ms).wasCutOff(); }));
    }
    const std::vector<std::string> urls(200, server->baseURL() + "dashboard");
    EXPECT_THAT(getAllAtOnce(urls, server->certificatePEM()), Each(Eq(200)));
    for (auto& client : dripping) {
        EXPECT_TRUE(client.get());
    }
}

// A body dripped after whole headers is cut off at the same deadline, the body being part of the
// request.
TEST(DevServerLoadTest, SlowBodiesAreCutOff) {
    const auto server = DevServer::start({.workerThreads = 4, .headerDeadline = 1s});
    const std::string body = R"({"loginID": ")" + std::string(200, 'x') + "\"}";
    const std::string headers =
        "POST /identity/accounts.isAvailableLoginID HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/json\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n";
    std::vector<std::future<bool>> dripping;
    for (int client = 0; client < 4; ++client) {
        dripping.push_back(std::async(std::launch::async, [&] {
            return DrippingClient(*server, 100ms).wasCutOff(headers, body);
        }));
    }
    for (auto& client : dripping) {
        EXPECT_TRUE(client.get());
    }
}

// A body the server won't read within its limit is refused before it is read, and the
// connection ends with the answer: what follows is not taken for further requests.
TEST(DevServerLoadTest, ABodyItWontReadIsRefusedAndTheConnectionEnds) {
    const auto server = DevServer::start();
    const std::string hidden = "GET /vela-api/v3/dashboard HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string post =
        "POST /identity/accounts.login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/json\r\n";
    const std::string padding(100 * 1024, ' ');
    const struct {
        const char* name;
        std::string request;
        const char* status;
    } cases[] = {
        {"no length and no chunks", post + "\r\n" + padding + "\r\n" + hidden, "411"},
        {"a length past the limit", post + "Content-Length: 102400\r\n\r\n" + padding + hidden,
         "413"},
        {"a GET with a body",
         "GET /vela-api/v3/help HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
             std::to_string(hidden.size()) + "\r\n\r\n" + hidden,
         "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrippingClient client(*server, 0ms);
        ASSERT_TRUE(client.send(c.request));
        const auto [answer, ended] = client.answerUntilTheEnd();
        EXPECT_TRUE(ended);
        EXPECT_THAT(answer, testing::StartsWith(std::string("HTTP/1.1 ") + c.status));
        EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos);
    }
    EXPECT_EQ(server->requestCount("dashboard"), 0);
}

// Every worker held by an idle keep-alive connection that would stay for an hour: a new client is
// still answered, as the longest idle connection is closed for it (its client then connects
// again).
TEST(DevServerLoadTest, IdleKeptConnectionsMakeWayForANewClient) {
    const auto server = DevServer::start({.workerThreads = 2, .keepAlive = std::chrono::hours(1)});
    const auto dashboard = server->baseURL() + "dashboard";
    HttpsClient first({.pem = server->certificatePEM()});
    HttpsClient second({.pem = server->certificatePEM()});
    HttpsClient newcomer({.pem = server->certificatePEM()});
    ASSERT_EQ(first.get(dashboard).status, 200);
    ASSERT_EQ(second.get(dashboard).status, 200);

    EXPECT_EQ(newcomer.get(dashboard).status, 200);
    EXPECT_EQ(second.get(dashboard).status, 200);
    EXPECT_EQ(server->connectionCount(), 3);
    EXPECT_EQ(first.get(dashboard).status, 200);
    EXPECT_EQ(server->connectionCount(), 4);
}

}  // namespace lumora::devserver
