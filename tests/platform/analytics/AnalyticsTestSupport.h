#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/NSURL.h"
#include "services/devserver/AnalyticsCollector.h"
#include "tests/platform/net/TestHTTPSServer.h"

namespace lumora::test {

// The devserver's collector on an HTTPS loopback server whose certificate the shared HTTP client
// trusts.
class CollectorServer {
  public:
    CollectorServer();
    // Closes the shared HTTP client's kept-alive connections first: the server would wait for them.
    ~CollectorServer();

    NSURL URL(lumora::devserver::AnalyticsCollector::Kind kind) const {
        return URL(lumora::devserver::AnalyticsCollector::path(kind));
    }
    NSURL URL(const std::string& path) const;

    lumora::devserver::AnalyticsCollector collector;
    TestHTTPSServer server;
};

// `event` without its "time".
nlohmann::json withoutTime(nlohmann::json event);

NSURL url(const std::string& text);

}  // namespace lumora::test
