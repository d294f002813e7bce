#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <date/date.h>
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "services/devserver/DevServer.h"
#include "services/devserver/MediaRoutes.h"

namespace lumora::test {

// The devserver for media, its clock standing at 2016-03-01T10:07:30Z for live channels, and the
// HTTP client trusting it.
inline std::unique_ptr<devserver::DevServer> startMediaServer() {
    using namespace std::chrono_literals;
    auto server = devserver::DevServer::start(
        {.now = [] { return date::sys_days{date::year{2016} / 3 / 1} + 10h + 7min + 30s; }});
    HTTPClient::shared().setTrustedCertificatesPEM(server->certificatePEM());
    HTTPClient::shared().setTimeoutInterval(10);
    return server;
}

// The address of `path` under the server's media.
inline NSURL mediaURL(const devserver::DevServer& server, const std::string& path) {
    return *NSURL::URLWithString("https://127.0.0.1:" + std::to_string(server.port()) + "/media/" +
                                 path);
}

// Runs the loop until no request is in flight and nothing is posted.
inline void finishTransfers() {
    do {
        ASSERT_TRUE(RunLoop::main().runUntil(
            [] { return HTTPClient::shared().activeTaskCount() == 0; }, 20));
        RunLoop::main().drain();
    } while (HTTPClient::shared().activeTaskCount() > 0);
}

// Media played from the real devserver on the manual clock: the network runs in real time
// (pump() lets every transfer in flight finish), while playback time moves only when the test
// advances the clock.
class MediaScenario : public testing::Test {
  protected:
    MediaScenario() : server(startMediaServer()) {}
    ~MediaScenario() override {
        HTTPClient::resetShared();
        RunLoop::main().reset();
        server.reset();
    }

    NSURL url(const std::string& path) const { return mediaURL(*server, path); }

    static void pump() { finishTransfers(); }

    // Lets `seconds` pass in steps of 0.1 s, the network answering after each.
    void play(double seconds) {
        for (double passed = 0; passed < seconds - 1e-9; passed += 0.1) {
            clock.advance(0.1);
            pump();
        }
    }

    ManualClockScope clock;
    std::unique_ptr<devserver::DevServer> server;
};

}  // namespace lumora::test
