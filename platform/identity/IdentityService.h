#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"
#include "platform/identity/IdentityRequest.h"
#include "platform/identity/IdentitySession.h"
#include "platform/identity/IdentitySessionDelegate.h"
#include "platform/identity/SocialProviderStep.h"

class UIViewController;

// The identity service's client library: it keeps the signed-in session across launches (in the
// app's data folder), sends the service's named calls (IdentityRequest), runs social sign-ins and
// tells its session delegate of every change of session. Main run loop only; every completion
// runs there, on a later turn.
//
// Calls go to https://<domain>/identity/<method> and are verified against the HTTP client's trust
// anchors. The API key and the session token are secrets: they travel only in header fields and
// are never logged.
class IdentityService {
  public:
    // `user` is the account object of the answer (null when there is none); `error` as for an
    // IdentityRequest.
    using UserHandler =
        std::function<void(const nlohmann::json& user, const std::optional<NSError>& error)>;

    // Sets the API key and the service's domain (a host name, with ":port" when needed) and reads
    // the session kept by an earlier launch. A key or domain that can't be used is logged (never
    // the key itself) and leaves the library uninitialised: its calls then fail with
    // IdentityErrorCodeInvalidApiKey.
    static void initWithAPIKey(const std::string& apiKey, const std::string& apiDomain);
    static bool isInitialized();

    // Held weakly.
    static void setSessionDelegate(std::weak_ptr<IdentitySessionDelegate> delegate);

    static std::optional<IdentitySession> session();
    // Replaces the kept session (none drops it) without telling the delegate.
    static void setSession(const std::optional<IdentitySession>& session);
    // A session is kept and has not expired.
    static bool isSessionValid();

    // Social sign-in: the provider step (setSocialProviderStep) runs with `provider`,
    // `parameters` and `presentingController`; when it grants access, the service signs the user
    // in with the social identity ("sessionExpiration" of `parameters` is passed on). The
    // completion gets the account object, also with the error when the service answered one
    // (206001: pending registration, with "regToken" in the error; 403043: the identity must be
    // linked to the site account "existingLoginID", with "regToken"). A cancelled step fails with
    // IdentityErrorCodeOperationCancelled, a failed one with the step's code; neither calls the
    // service.
    static void loginToProvider(const std::string& provider, const nlohmann::json& parameters,
                                const std::shared_ptr<UIViewController>& presentingController,
                                UserHandler completion);
    static void setSocialProviderStep(SocialProviderStep step);

    // Ends the session at the service; whatever the answer, the kept session is dropped and the
    // delegate told (userDidLogout) before `completion` runs.
    static void logoutWithCompletionHandler(IdentityRequest::ResponseHandler completion);

    // For the app delegate's open-URL callback: whether the URL belongs to the library. The
    // stand-in's provider steps never leave the app, so none does.
    static bool handleOpenURL(const NSURL& url, const std::optional<std::string>& sourceApplication,
                              const nlohmann::json& annotation);
    // For the app delegate's become-active callback: a session that expired while the app was
    // away is dropped from storage.
    static void handleDidBecomeActive();

    // Forgets key, domain, delegate, provider step and the session read (not its file), as a new
    // process would start (tests).
    static void reset();

  private:
    friend class IdentityRequest;

    static void _send(const std::string& method, const nlohmann::json& parameters,
                      IdentityRequest::ResponseHandler handler);
    static void _socialLogin(const std::string& provider, const nlohmann::json& parameters,
                             const SocialProviderOutcome& outcome, const UserHandler& completion);
};
