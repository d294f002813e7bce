/*
 * Runs the devserver's identity API on a loopback HTTPS server and points the shared HTTP client
 * and the identity service at it. Every route's handler is wrapped by _answer, which records the
 * request in calls_ and can swap in a canned answer set by overrideAnswer. mutex_ guards both,
 * because the listener thread writes them while the test thread reads them. The constructor must
 * bind before it listens, and wait for the server to run before it configures the client. The
 * static helpers send calls through the library and pump the main run loop until the response
 * handler fires.
 */
#include "tests/platform/identity/support/IdentityTestServer.h"

#include <stdexcept>

#include <date/date.h>
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityRequest.h"
#include "platform/identity/IdentityService.h"
#include "platform/net/HTTPClient.h"

namespace lumora::test {

using lumora::devserver::IdentityApi;
using lumora::devserver::IdentityApiSettings;
using lumora::devserver::SelfSignedCertificate;

// server_ takes the certificate and key from certificate_, which the class declares before it, so
// certificate_ is built first.
IdentityTestServer::IdentityTestServer(IdentityApiSettings settings)
    : api_(std::move(settings)),
      certificate_(SelfSignedCertificate::make()),
      server_(certificate_.certificate(), certificate_.privateKey()) {
    for (const auto& route : api_.routes()) {
        // The handler is captured by value, so the wrapper keeps its own copy after this loop
        // iteration ends.
        auto answer = [this, handler = route.handler](const httplib::Request& request,
                                                      httplib::Response& response) {
            _answer(handler, request, response);
        };
        // Every route whose method is not "GET" is registered as a POST.
        if (route.method == "GET") {
            server_.Get(route.pattern, answer);
        } else {
            server_.Post(route.pattern, answer);
        }
    }
    // A port the system picks on loopback only; a result of zero or less means binding failed.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the identity test server could not bind a port");
    }
    // listen_after_bind blocks until stop(), so it runs on its own thread, which the destructor
    // joins.
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    // Spinning here keeps the library's first request from reaching the port before the listener
    // accepts.
    while (!server_.is_running()) {
        std::this_thread::yield();
    }
    HTTPClient::shared().setTrustedCertificatesPEM(certificate_.pem());
    HTTPClient::shared().setTimeoutInterval(10);
    // domain() carries the bound port, so the library can only be set up after binding; the empty
    // session starts each test signed out.
    IdentityService::reset();
    IdentityService::initWithAPIKey(kApiKey, domain());
    IdentityService::setSession(std::nullopt);
}

IdentityTestServer::~IdentityTestServer() {
    IdentityService::setSession(std::nullopt);
    // Closes the client's kept-alive connections before the server stops.
    HTTPClient::resetShared();
    // stop() makes listen_after_bind return, which lets join() finish.
    server_.stop();
    listener_.join();
}

void IdentityTestServer::_answer(const httplib::Server::Handler& handler,
                                 const httplib::Request& request, httplib::Response& response) {
    // The override is copied out under the lock so the API's handler runs without holding mutex_.
    std::optional<CannedAnswer> canned;
    {
        std::lock_guard lock(mutex_);
        // Each request is recorded, including ones answered from an override.
        calls_.push_back({request.path, request.headers, request.body});
        const auto found = overrides_.find(request.path);
        if (found != overrides_.end()) {
            canned = found->second;
        }
    }
    if (!canned) {
        handler(request, response);
        return;
    }
    response.status = canned->status;
    response.set_content(canned->body, canned->contentType);
}

std::chrono::system_clock::time_point IdentityTestServer::fixedNow() {
    using namespace std::chrono_literals;
    // A fixed instant gives the API's clock the same value on every run.
    return date::sys_days{date::year{2016} / 3 / 1} + 10h;
}

IdentityApiSettings IdentityTestServer::testSettings() {
    return {.now = fixedNow, .apiKey = kApiKey, .passwordHashIterations = 1000};
}

std::string IdentityTestServer::domain() const {
    return "127.0.0.1:" + std::to_string(port_);
}

// Returns a copy, so a caller can walk it while the listener keeps appending.
std::vector<IdentityTestServer::Call> IdentityTestServer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t IdentityTestServer::requestCount(const std::string& method) const {
    std::size_t count = 0;
    for (const auto& call : calls()) {
        // Matches on the full path, which is IdentityApi::kRoot followed by the method name.
        count += call.path == std::string(IdentityApi::kRoot) + method ? 1 : 0;
    }
    return count;
}

void IdentityTestServer::overrideAnswer(const std::string& method, int status, std::string body,
                                        std::string contentType) {
    std::lock_guard lock(mutex_);
    // A later override for the same method replaces the earlier one, and it stays for the server's
    // lifetime.
    overrides_[std::string(IdentityApi::kRoot) + method] =
        CannedAnswer{status, std::move(body), std::move(contentType)};
}

IdentityTestServer::Answer IdentityTestServer::call(const std::string& method,
                                                    const nlohmann::json& parameters) {
    std::optional<Answer> answer;
    IdentityRequest::requestForMethod(method, parameters)
        .sendWithResponseHandler([&](const std::shared_ptr<IdentityResponse>& response,
                                     const std::optional<NSError>& error) {
            // The handler fills the local answer; runUntil pumps the main loop until it is set or
            // the limit of 10 passes.
            answer = Answer{response, error};
        });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, 10)) << method;
    // On timeout the failure names the method, and an empty Answer comes back with a null response
    // and no error.
    return answer.value_or(Answer{});
}

nlohmann::json IdentityTestServer::completeProfile() {
    return {{"firstName", "Ada"}, {"lastName", "Byron"}, {"birthYear", 1990}, {"gender", "f"}};
}

IdentityTestServer::Answer IdentityTestServer::_register(const std::string& email,
                                                         const nlohmann::json& profile) {
    const auto init = call("accounts.initRegistration");
    return call("accounts.register",
                {{"email", email},
                 {"password", kPassword},
                 {"regToken", init.response ? (*init.response)["regToken"] : ""},
                 {"finalizeRegistration", true},
                 {"profile", profile},
                 {"data", acceptedTerms()},
                 {"regSource", "tests"}});
}

std::string IdentityTestServer::registerIncompleteAccount(const std::string& email,
                                                          const nlohmann::json& profile) {
    const auto registered = _register(email, profile);
    EXPECT_TRUE(registered.error && registered.error->code == 206001);
    // The pending registration's token comes from the error's userInfo, or is empty if no error
    // came back.
    return registered.error ? registered.error->userInfo.value("regToken", "") : "";
}

std::string IdentityTestServer::registerAccount(const std::string& email,
                                                const nlohmann::json& profile) {
    const auto registered = _register(email, profile);
    EXPECT_FALSE(registered.error) << registered.error->localizedDescription();
    return registered.response ? registered.response->stringForKey("UID").value_or("") : "";
}

}  // namespace lumora::test
