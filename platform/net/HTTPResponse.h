#pragma once

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSURL.h"
#include "platform/net/HTTPHeaders.h"

// The response to an HTTP request, whatever its status. `URL` is the final URL, after redirects.
struct HTTPResponse {
    HTTPResponse(NSURL url, long statusCode) : URL(std::move(url)), statusCode(statusCode) {}

    NSURL URL;
    long statusCode;
    HTTPHeaders headers;
    std::string body;

    std::optional<std::string> valueForHTTPHeaderField(const std::string& field) const {
        return headers.valueForHTTPHeaderField(field);
    }
    // The media type of "Content-Type" without its parameters, in lower case ("" without one).
    std::string MIMEType() const;

    // URL, status and header fields (not the body), for an error's user info.
    nlohmann::json toJSON() const;
};
