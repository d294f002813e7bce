/*
 * Wraps an httplib SSL server for tests. The constructor installs a pre-routing hook that records
 * every incoming request under the mutex and then lets normal routing continue. start() binds a
 * free loopback port, runs the listener on a thread, and spins until the server is running.
 * holdUntilReleased() and release() share released_ and a condition variable to hold handlers. The
 * destructor releases held handlers before stopping the server and joining the thread.
 */
#include "TestHTTPSServer.h"

#include <chrono>
#include <stdexcept>

using lumora::devserver::SelfSignedCertificate;

namespace lumora::test {

TestHTTPSServer::TestHTTPSServer(const SelfSignedCertificate& certificate)
    : server_(certificate.certificate(), certificate.privateKey()) {
    if (!server_.is_valid()) {
        throw std::runtime_error("the test server's TLS context could not be made");
    }
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        requests_.push_back(
            {request.method, request.path, request.headers, request.body, request.remote_port});
        // Unhandled passes the request on to the registered routes, so recording never replaces a
        // route's answer.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

TestHTTPSServer::~TestHTTPSServer() {
    // Released first so a handler waiting in holdUntilReleased returns; otherwise stop() and
    // join() could wait out its ten-second limit.
    release();
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

void TestHTTPSServer::start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the test server could not bind a port");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waiting until the server runs means a request made right after start() finds it listening.
    while (!server_.is_running()) {
        std::this_thread::yield();
    }
}

std::string TestHTTPSServer::URL(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> TestHTTPSServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so the caller can read it while the server keeps
    // recording.
    return requests_;
}

std::size_t TestHTTPSServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void TestHTTPSServer::holdUntilReleased() {
    std::unique_lock lock(mutex_);
    releasedChanged_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
}

void TestHTTPSServer::release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    releasedChanged_.notify_all();
}

}  // namespace lumora::test
