#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/NSURL.h"
#include "platform/net/HTTPHeaders.h"

// One HTTP request: method, URL, header fields and body.
struct HTTPRequest {
    explicit HTTPRequest(NSURL url, std::string method = "GET")
        : URL(std::move(url)), HTTPMethod(std::move(method)) {}

    NSURL URL;
    std::string HTTPMethod;
    HTTPHeaders headers;
    std::string HTTPBody;
    // Seconds the whole transfer may take; the client's own setting when absent.
    std::optional<double> timeoutInterval;
};
