#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "services/devserver/SelfSignedCertificate.h"

namespace lumora::test {

// What the server received, recorded before routing.
struct ReceivedRequest {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
    int remotePort = 0;
};

// An HTTPS server on 127.0.0.1 with a port of its own, run on its own threads. Add routes through
// routes() before start(); the destructor releases held handlers and stops the server.
class TestHTTPSServer {
  public:
    explicit TestHTTPSServer(const lumora::devserver::SelfSignedCertificate& certificate);
    ~TestHTTPSServer();

    httplib::SSLServer& routes() { return server_; }
    void start();

    std::string URL(const std::string& path) const;
    int port() const { return port_; }
    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;

    // A handler that calls holdUntilReleased() waits until release() (ten seconds at most).
    void holdUntilReleased();
    void release();

  private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
    std::vector<ReceivedRequest> requests_;
};

}  // namespace lumora::test
