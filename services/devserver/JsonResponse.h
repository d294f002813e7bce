#pragma once

#include <string_view>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace lumora::devserver {

// Answers of the devserver: always JSON, always with a Cache-Control header.
namespace JsonResponse {
inline constexpr std::string_view kNoStore = "no-store";
// With the charset named, httplib leaves the body alone (see ResponseCompression).
inline constexpr const char* kContentType = "application/json; charset=utf-8";

void send(httplib::Response& response, const nlohmann::json& body, std::string_view cacheControl,
          int status = 200);
// {"error": <a word for the status>, "message": `message`}, never cached.
void sendError(httplib::Response& response, int status, std::string_view message);
// Text of `body`, with bytes that aren't UTF-8 (say, from a request's path) replaced.
std::string text(const nlohmann::json& body);
}  // namespace JsonResponse

}  // namespace lumora::devserver
