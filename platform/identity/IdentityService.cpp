/*
 * Keeps the library's process-wide state in one shared LibraryState: API key, domain, session,
 * weak session delegate and social sign-in step. initWithAPIKey must run first; without a usable
 * key every call fails on a later main-loop turn. _send posts the call as JSON with the key and,
 * while the session is valid, a bearer token. It takes the answer's sessionInfo out of the fields,
 * keeps and stores it, and tells the session delegate of a login or of a change to the signed-in
 * account. Social sign-in runs the configured step and then accounts.socialLogin, and logout drops
 * the session whatever the answer.
 */
#include "platform/identity/IdentityService.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/identity/IdentityError.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/HTTPHeaders.h"

namespace {

constexpr const char* kApiKeyHeader = "X-Api-Key";
constexpr const char* kSessionInfoKey = "sessionInfo";
constexpr const char* kRegistrationTokenKey = "regToken";
constexpr const char* kSetAccountInfoMethod = "accounts.setAccountInfo";

// An empty apiKey means the library is not initialized. session mirrors the session file.
struct LibraryState {
    std::optional<std::string> apiKey;
    std::string apiDomain;
    std::optional<IdentitySession> session;
    std::weak_ptr<IdentitySessionDelegate> delegate;
    SocialProviderStep providerStep;
};

LibraryState& state() {
    return *SharedInstance<LibraryState>::get();
}

// Read by initWithAPIKey, and written or removed by setSession.
std::filesystem::path sessionFile() {
    return DataFolder::root() / "identity-session.json";
}

double now() {
    return Clock::current().now();
}

// The host may hold letters, digits, "." and "-", with an optional port from 1 to 65535:
// "host:443" passes, while "host:", "host:0" and "host:70000" fail. Checking at most five digits
// first keeps std::stoi from overflowing.
bool isValidDomain(const std::string& domain) {
    const auto colon = domain.find(':');
    const std::string host = domain.substr(0, colon);
    const bool hostIsValid = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
    // Without a colon, the host's check alone decides.
    if (!hostIsValid || colon == std::string::npos) {
        return hostIsValid;
    }
    const std::string port = domain.substr(colon + 1);
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
           std::stoi(port) > 0 && std::stoi(port) <= 65535;
}

// Letters, digits, "." and "_" only, so the method stays one path segment of the URL:
// "accounts.login" passes and "a/b" fails.
bool isValidMethod(const std::string& method) {
    return !method.empty() && std::all_of(method.begin(), method.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}

// The answer's account object: its fields without the call's status.
nlohmann::json userFromFields(const nlohmann::json& fields) {
    // Erasing a key that is not there changes nothing.
    nlohmann::json user = fields;
    for (const char* key : {"errorCode", "errorMessage", "errorDetails", "statusCode", "callId"}) {
        user.erase(key);
    }
    return user;
}

void failLater(const IdentityRequest::ResponseHandler& handler, NSError error) {
    // Posting keeps the failure off the caller's own turn, as the handler's contract requires.
    RunLoop::main().post([handler, error = std::move(error)] { handler(nullptr, error); });
}

std::shared_ptr<IdentitySessionDelegate> delegate() {
    return state().delegate.lock();
}

// Keeps the session an answer carries; answers whether there was one.
bool takeSession(const nlohmann::json& sessionInfo) {
    // When no session can be made from the value (null included), the kept session is left as it
    // is.
    auto session = IdentitySession::fromSessionInfo(sessionInfo, now());
    if (!session) {
        return false;
    }
    IdentityService::setSession(session);
    return true;
}

}  // namespace

void IdentityService::initWithAPIKey(const std::string& apiKey, const std::string& apiDomain) {
    auto& library = state();
    // A refused key or domain clears any earlier key, so isInitialized turns false and calls fail.
    // The domain and session are left as they were.
    if (apiKey.empty() || !HTTPHeaders::isValidFieldValue(apiKey)) {
        LOG_ERROR("The identity library needs an API key without line breaks; calls will fail");
        library.apiKey.reset();
        return;
    }
    if (!isValidDomain(apiDomain)) {
        LOG_ERROR("The identity domain \"{}\" is not a host name; calls will fail", apiDomain);
        library.apiKey.reset();
        return;
    }
    library.apiKey = apiKey;
    library.apiDomain = apiDomain;
    // The stored session is read only once a key and domain pass.
    library.session = IdentitySession::read(sessionFile());
}

bool IdentityService::isInitialized() {
    return state().apiKey.has_value();
}

void IdentityService::setSessionDelegate(std::weak_ptr<IdentitySessionDelegate> delegate) {
    state().delegate = std::move(delegate);
}

std::optional<IdentitySession> IdentityService::session() {
    return state().session;
}

void IdentityService::setSession(const std::optional<IdentitySession>& session) {
    state().session = session;
    // No session deletes the file. A failed write only logs, and the session stays in memory for
    // this run.
    if (!session) {
        IdentitySession::remove(sessionFile());
    } else if (!session->write(sessionFile())) {
        LOG_ERROR("The identity session cannot be kept for the next launch");
    }
}

bool IdentityService::isSessionValid() {
    const auto& session = state().session;
    return session && session->isValid(now());
}

void IdentityService::setSocialProviderStep(SocialProviderStep step) {
    state().providerStep = std::move(step);
}

void IdentityService::_send(const std::string& method, const nlohmann::json& parameters,
                            IdentityRequest::ResponseHandler handler) {
    const auto& library = state();
    // This is checked before anything else, so a call made before a successful init fails with the
    // API-key error.
    if (!library.apiKey) {
        failLater(handler, IdentityError::make(IdentityErrorCodeInvalidApiKey,
                                               "The identity library has no usable API key."));
        return;
    }
    const auto url = NSURL::URLWithString("https://" + library.apiDomain + "/identity/" + method);
    // A refused method, a URL that cannot be built, or parameters that are no object all fail
    // alike on a later turn.
    if (!isValidMethod(method) || !url || !parameters.is_object()) {
        failLater(handler,
                  IdentityError::make(IdentityErrorCodeInvalidRequestFormat,
                                      "The identity call \"" + method +
                                          "\" needs a method name and a parameter dictionary."));
        return;
    }
    HTTPRequest request(*url, "POST");
    request.headers.setValue("application/json", "Content-Type");
    request.headers.setValue("application/json", "Accept");
    request.headers.setValue(*library.apiKey, kApiKeyHeader);
    // Only a valid session sends its token; an expired one sends none.
    const bool signedIn = isSessionValid();
    if (signedIn) {
        request.headers.setValue("Bearer " + library.session->token(), "Authorization");
    }
    // The replace handler puts a replacement character in for invalid UTF-8 instead of throwing.
    request.HTTPBody = parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Decided when the call is sent, since the session may change before the answer. A
    // setAccountInfo carrying a registration token does not count as a change to the signed-in
    // account.
    const bool changesSignedInAccount =
        signedIn && method == kSetAccountInfoMethod && !parameters.contains(kRegistrationTokenKey);

    auto sent = HTTPClient::shared().send(request);
    sent.then([method, handler, changesSignedInAccount](const HTTPResponse& answer) {
        auto fields = JsonText::parse(answer.body);
        // An answer body that is no JSON object becomes a general server error carrying the HTTP
        // status, with no response.
        if (!fields.is_object()) {
            LOG_ERROR("The identity call {} got an answer that is no JSON object (status {})",
                      method, answer.statusCode);
            handler(nullptr,
                    IdentityError::make(IdentityErrorCodeGeneralServerError,
                                        "The identity service gave an answer that can't be read.",
                                        {{"statusCode", answer.statusCode}}));
            return;
        }
        nlohmann::json sessionInfo =
            fields.contains(kSessionInfoKey) ? fields[kSessionInfoKey] : nlohmann::json();
        // The session never reaches the response or its handler.
        fields.erase(kSessionInfoKey);
        auto response = std::make_shared<IdentityResponse>(std::move(fields));
        // A refused call hands over both the response and the error, and keeps no session from it.
        if (response->errorCode() != 0) {
            handler(response, IdentityError::fromResponse(*response));
            return;
        }
        // A new session wins: an answer that carries one is reported as a login, even for
        // setAccountInfo.
        if (takeSession(sessionInfo)) {
            if (auto sessionDelegate = delegate()) {
                sessionDelegate->userDidLogin(userFromFields(response->fields()));
            }
        } else if (changesSignedInAccount) {
            if (auto sessionDelegate = delegate()) {
                sessionDelegate->userInfoDidChange(userFromFields(response->fields()));
            }
        }
        handler(response, std::nullopt);
    });
    // With no answer, the HTTP client's error goes to the handler unchanged, with no response.
    sent.catchError([method, handler](const NSError& error) {
        LOG_WARNING("The identity call {} got no answer: {}", method, error.localizedDescription());
        handler(nullptr, error);
    });
}

void IdentityService::loginToProvider(const std::string& provider, const nlohmann::json& parameters,
                                      const std::shared_ptr<UIViewController>& presentingController,
                                      UserHandler completion) {
    const auto& step = state().providerStep;
    // With no step set, the caller gets a general server error on a later turn.
    if (!step) {
        RunLoop::main().post([provider, completion] {
            completion(nullptr, IdentityError::make(IdentityErrorCodeGeneralServerError,
                                                    "No sign-in is available for the provider \"" +
                                                        provider + "\"."));
        });
        return;
    }
    // The flag is shared by every copy of the callback, so only the step's first outcome goes on,
    // and later ones are logged and dropped.
    auto finished = std::make_shared<bool>(false);
    step(provider, parameters, presentingController,
         [provider, parameters, completion, finished](SocialProviderOutcome outcome) {
             if (std::exchange(*finished, true)) {
                 LOG_ERROR("The {} sign-in step finished more than once", provider);
                 return;
             }
             _socialLogin(provider, parameters, outcome, completion);
         });
}

void IdentityService::_socialLogin(const std::string& provider, const nlohmann::json& parameters,
                                   const SocialProviderOutcome& outcome,
                                   const UserHandler& completion) {
    // Cancelled and Failed answer on a later turn without calling the service; only Granted goes
    // on.
    switch (outcome.kind) {
        case SocialProviderOutcome::Kind::Cancelled:
            RunLoop::main().post([completion] {
                completion(nullptr, IdentityError::make(IdentityErrorCodeOperationCancelled,
                                                        "The user cancelled the sign-in."));
            });
            return;
        case SocialProviderOutcome::Kind::Failed:
            // A step that gives no code still failed.
            RunLoop::main().post([provider, completion,
                                  code = outcome.errorCode != 0
                                             ? outcome.errorCode
                                             : long{IdentityErrorCodeGeneralServerError}] {
                completion(nullptr, IdentityError::make(
                                        code, "The " + provider + " sign-in did not succeed."));
            });
            return;
        case SocialProviderOutcome::Kind::Granted:
            break;
    }
    nlohmann::json callParameters = {{"provider", provider},
                                     {"socialIdentity", outcome.socialIdentity}};
    // Of the caller's parameters, only "sessionExpiration" goes into the call.
    if (parameters.is_object() && parameters.contains("sessionExpiration")) {
        callParameters["sessionExpiration"] = parameters["sessionExpiration"];
    }
    IdentityRequest::requestForMethod("accounts.socialLogin", std::move(callParameters))
        .sendWithResponseHandler([completion](const std::shared_ptr<IdentityResponse>& response,
                                              const std::optional<NSError>& error) {
            // A refused call still passes the account fields with its error. Only a call with no
            // answer passes null.
            completion(response ? userFromFields(response->fields()) : nlohmann::json(), error);
        });
}

void IdentityService::logoutWithCompletionHandler(IdentityRequest::ResponseHandler completion) {
    // The session is dropped and the delegate told whether or not the call succeeded.
    IdentityRequest::requestForMethod("accounts.logout")
        .sendWithResponseHandler([completion](const std::shared_ptr<IdentityResponse>& response,
                                              const std::optional<NSError>& error) {
            setSession(std::nullopt);
            if (auto sessionDelegate = delegate()) {
                sessionDelegate->userDidLogout();
            }
            completion(response, error);
        });
}

bool IdentityService::handleOpenURL(const NSURL&, const std::optional<std::string>&,
                                    const nlohmann::json&) {
    // This code handles no URL.
    return false;
}

void IdentityService::handleDidBecomeActive() {
    const auto& session = state().session;
    // An expired session is dropped on becoming active, and its file with it.
    if (session && !session->isValid(now())) {
        setSession(std::nullopt);
    }
}

void IdentityService::reset() {
    // Drops the whole shared state: key, domain, session, delegate and step. This code does not
    // remove the session file.
    SharedInstance<LibraryState>::reset();
}
