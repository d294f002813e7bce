#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/identity/IdentityResponse.h"
#include "services/devserver/IdentityApi.h"
#include "services/devserver/SelfSignedCertificate.h"

namespace lumora::test {

// The devserver's identity API on a loopback HTTPS server of its own, and the identity library
// set up against it: the server's certificate is the shared HTTP client's only trust anchor, and
// no session is kept. The destructor puts the library, HTTP client, network and run loop back.
class IdentityTestServer {
  public:
    static constexpr const char* kApiKey = "test-identity-key-4f7c2a9e0b1d";
    static constexpr const char* kPassword = "correct horse";

    explicit IdentityTestServer(lumora::devserver::IdentityApiSettings settings = testSettings());
    ~IdentityTestServer();
    IdentityTestServer(const IdentityTestServer&) = delete;
    IdentityTestServer& operator=(const IdentityTestServer&) = delete;

    // Cheap password hashes, the API key above, and the server's clock at fixedNow().
    static lumora::devserver::IdentityApiSettings testSettings();
    // 2016-03-01T10:00:00Z: a birth year of 2003 is 13, one of 2004 is 12.
    static std::chrono::system_clock::time_point fixedNow();

    lumora::devserver::IdentityApi& api() { return api_; }
    // "127.0.0.1:<port>"
    std::string domain() const;

    struct Call {
        std::string path;
        httplib::Headers headers;
        std::string body;
    };
    // The calls received so far, in order.
    std::vector<Call> calls() const;
    std::size_t requestCount(const std::string& method) const;

    // Answers the named call with `body` (of `contentType`, with `status`) in place of the API,
    // for what the API can't be made to answer.
    void overrideAnswer(const std::string& method, int status, std::string body,
                        std::string contentType = "application/json");

    struct Answer {
        std::shared_ptr<IdentityResponse> response;
        std::optional<NSError> error;
    };
    // Sends the call through the library and runs the main loop until it is answered.
    static Answer call(const std::string& method,
                       const nlohmann::json& parameters = nlohmann::json::object());

    // A registered, signed-in account with the e-mail, kPassword and a complete profile; answers
    // its UID.
    static std::string registerAccount(const std::string& email,
                                       const nlohmann::json& profile = completeProfile());
    static nlohmann::json completeProfile();
    // An account with the e-mail and kPassword whose profile lacks what registration needs;
    // answers the pending registration's token.
    static std::string registerIncompleteAccount(const std::string& email,
                                                 const nlohmann::json& profile);
    static nlohmann::json acceptedTerms() { return {{"terms", true}}; }

  private:
    struct CannedAnswer {
        int status;
        std::string body;
        std::string contentType;
    };

    void _answer(const httplib::Server::Handler& handler, const httplib::Request& request,
                 httplib::Response& response);
    // A registration of the e-mail with kPassword, the profile and accepted terms, finalised.
    static Answer _register(const std::string& email, const nlohmann::json& profile);

    lumora::devserver::IdentityApi api_;
    lumora::devserver::SelfSignedCertificate certificate_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::map<std::string, CannedAnswer> overrides_;
    httplib::SSLServer server_;
    std::thread listener_;
    int port_ = 0;
};

}  // namespace lumora::test
