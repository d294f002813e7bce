/*
 * Writes the devserver's JSON answers: the status, a Cache-Control header and a JSON body. An
 * error body names its status with a fixed word.
 */
#include "services/devserver/JsonResponse.h"

namespace lumora::devserver {

namespace {
std::string_view errorName(int status) {
    switch (status) {
        case 400:
            return "bad_request";
        case 401:
            return "unauthorized";
        case 404:
            return "not_found";
        case 405:
            return "method_not_allowed";
        case 413:
            return "payload_too_large";
        case 414:
            return "uri_too_long";
        case 500:
            return "internal_error";
        default:
            // Statuses not listed fall back by class: 503 gives "server_error", 403 gives
            // "client_error", and so does any other status below 500.
            return status >= 500 ? "server_error" : "client_error";
    }
}
}  // namespace

std::string JsonResponse::text(const nlohmann::json& body) {
    // An indent of -1 gives compact text; with ensure_ascii false, UTF-8 is kept as it is; replace
    // swaps invalid bytes for U+FFFD instead of throwing.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonResponse::send(httplib::Response& response, const nlohmann::json& body,
                        std::string_view cacheControl, int status) {
    response.status = status;
    response.set_header("Cache-Control", std::string(cacheControl));
    response.set_content(text(body), kContentType);
}

void JsonResponse::sendError(httplib::Response& response, int status, std::string_view message) {
    // Error answers are always sent with no-store, whatever the status.
    send(response, {{"error", errorName(status)}, {"message", message}}, kNoStore, status);
}

}  // namespace lumora::devserver
