/*
 * Test fixture that starts a devserver with a fixed clock before each test, plus an HTTPS client
 * that trusts that server's own certificate. server and client are empty until SetUp runs, and
 * both are released with the fixture.
 */
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include <date/date.h>
#include <gmock/gmock.h>

#include "services/devserver/DevServer.h"
#include "tests/services/devserver/HttpsClient.h"

namespace lumora::devserver {

// A devserver whose clock stands at 2016-03-01T10:07:30Z, and a client that trusts it.
class RunningDevServer : public testing::Test {
  protected:
    // The single instant the server reports as now, so anything it derives from the time is the
    // same on every run.
    static std::chrono::system_clock::time_point fixedNow() {
        using namespace std::chrono_literals;
        return date::sys_days{date::year{2016} / 3 / 1} + 10h + 7min + 30s;
    }

    void SetUp() override {
        server = DevServer::start({.now = fixedNow});
        // The client is built after the server because it needs the server's certificate PEM in
        // order to trust it.
        client = std::make_unique<HttpsClient>(HttpsClient::Trust{.pem = server->certificatePEM()});
    }

    std::string url(std::string_view path) const { return server->baseURL() + std::string(path); }

    std::unique_ptr<DevServer> server;
    std::unique_ptr<HttpsClient> client;
};

}  // namespace lumora::devserver
