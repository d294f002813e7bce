/*
 * Checks a response's status and media type, then parses its body into a JSONDocument. Every
 * refusal is built by serializationError, which fills the user info with the description, the
 * failing URL, the status and the response's JSON. For invalid JSON it also adds the parser's
 * detail. responseDocumentForResponse runs validateResponse first, so a bad status or type stops
 * the work before any parsing.
 */
#include "platform/net/JSONResponseSerializer.h"

#include <algorithm>
#include <cctype>

#include "platform/net/HTTPText.h"
#include "platform/net/NSURLError.h"

namespace {

NSError serializationError(const HTTPResponse& response, long code, const std::string& description,
                           const std::optional<std::string>& detail = std::nullopt) {
    nlohmann::json userInfo = {
        {NSError::NSLocalizedDescriptionKey, description},
        {NSURLErrorFailingURLStringErrorKey, response.URL.absoluteString()},
        {JSONResponseSerializer::StatusCodeErrorKey, response.statusCode},
        {JSONResponseSerializer::ResponseErrorKey, response.toJSON()},
    };
    if (detail) {
        // The detail passes through validUTF8 so that the user info stays dumpable as JSON.
        userInfo[NSDebugDescriptionErrorKey] = validUTF8(*detail);
    }
    return NSError::errorWithDomain(JSONResponseSerializer::ErrorDomain, code, std::move(userInfo));
}

bool isBlank(const std::string& body) {
    return std::all_of(body.begin(), body.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

std::optional<NSError> JSONResponseSerializer::validateResponse(
    const HTTPResponse& response) const {
    if (response.statusCode < 200 || response.statusCode > 299) {
        return serializationError(
            response, ErrorCodeBadStatus,
            "Request failed with status " + std::to_string(response.statusCode) + ".");
    }
    const std::string type = response.MIMEType();
    // An empty body skips the type check, so a 204 with no Content-Type passes. A body of a single
    // space with text/html fails here.
    if (!response.body.empty() && !acceptableContentTypes.contains(type)) {
        return serializationError(
            response, ErrorCodeUnacceptableContentType,
            "Request failed: unacceptable content type \"" + validUTF8(type) + "\".");
    }
    return std::nullopt;
}

std::variant<std::unique_ptr<JSONDocument>, NSError>
JSONResponseSerializer::responseDocumentForResponse(const HTTPResponse& response) const {
    if (auto error = validateResponse(response)) {
        return *error;
    }
    // An empty or whitespace-only body becomes a document for null rather than a parse error.
    if (isBlank(response.body)) {
        return std::make_unique<JSONDocument>(std::string_view("null"));
    }
    auto document = std::make_unique<JSONDocument>(response.body);
    if (!document->isValid()) {
        return serializationError(response, ErrorCodeInvalidJSON,
                                  "The data couldn't be read because it isn't valid JSON.",
                                  document->problem());
    }
    return document;
}
