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

// A client that completes the TLS handshake and then sends a request's headers one byte at a
// time, `pause` apart, as a client on a bad link (or one out to hold a worker) would.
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

    // Drips the headers; answers whether the server closed the connection before they were all
    // sent.
    bool wasCutOff() {
        if (!connected_) {
            return false;
        }
        const std::string headers =
            "GET /vela-api/v3/dashboard HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " +
            std::string(200, 'x') + "\r\n\r\n";
        for (const char byte : headers) {
            if (SSL_write(connection_, &byte, 1) != 1 || _serverClosed()) {
                return true;
            }
        }
        return false;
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
