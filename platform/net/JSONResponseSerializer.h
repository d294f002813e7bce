#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/json/JSONDocument.h"
#include "platform/net/HTTPResponse.h"

// Accepts a response with a status from 200 to 299 and a JSON content type, and reads its body.
// A refused response gives an error of ErrorDomain whose user info holds the status code and the
// response (URL, status, header fields).
class JSONResponseSerializer {
  public:
    static inline const char* const ErrorDomain = "LumoraNet.error.serialization.response";
    static constexpr long ErrorCodeBadStatus = -1011;
    static constexpr long ErrorCodeUnacceptableContentType = -1016;
    static constexpr long ErrorCodeInvalidJSON = 3840;
    static inline const char* const StatusCodeErrorKey = "LumoraNetStatusCode";
    static inline const char* const ResponseErrorKey = "LumoraNetFailingURLResponse";

    // Lower-case media types; a response's compares without parameters ("; charset=utf-8").
    std::set<std::string> acceptableContentTypes{"application/json", "text/json",
                                                 "text/javascript"};

    // The bad status error comes before the content type's. An empty body (a HEAD request's, a
    // 204's) needs no content type and gives null.
    std::optional<NSError> validateResponse(const HTTPResponse& response) const;
    // The body's JSON parsed in bulk, or the error that refuses the response. The document does
    // not refer to the body.
    [[nodiscard]] std::variant<std::unique_ptr<JSONDocument>, NSError> responseDocumentForResponse(
        const HTTPResponse& response) const;
};
