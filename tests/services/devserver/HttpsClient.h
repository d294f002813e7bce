#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

namespace lumora::devserver {

struct HttpsReply {
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string body;
    // Names in lower case.
    std::map<std::string, std::string> headers;

    std::optional<std::string> header(const std::string& lowerCaseName) const;
    // The body parsed, or a discarded value when it isn't JSON.
    nlohmann::json json() const;
};

// A blocking libcurl client that keeps one handle, so that its requests share a connection, and
// verifies TLS against the given trust anchor only (or the system's when none is given).
class HttpsClient {
  public:
    struct Trust {
        std::optional<std::string> pem{};
        std::optional<std::string> file{};
    };
    explicit HttpsClient(Trust trust);
    ~HttpsClient();
    HttpsClient(const HttpsClient&) = delete;
    HttpsClient& operator=(const HttpsClient&) = delete;

    HttpsReply get(const std::string& url, const std::vector<std::string>& headers = {});
    HttpsReply post(const std::string& url, const std::string& body,
                    const std::vector<std::string>& headers = {});
    HttpsReply del(const std::string& url, const std::vector<std::string>& headers = {});

  private:
    CURL* handle_;
    HttpsReply _perform(const std::string& url, const std::vector<std::string>& headers);
};

}  // namespace lumora::devserver
