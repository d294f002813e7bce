#pragma once

#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

#include "services/devserver/IdentityAccounts.h"
#include "services/devserver/IdentityApiSettings.h"
#include "services/devserver/Route.h"

namespace lumora::devserver {

// The identity service's named calls: POST /identity/<method> with the API key in "X-Api-Key",
// the caller's session, when it has one, as "Authorization: Bearer <token>", and the parameters as
// a JSON object or a form (whose "profile", "data" and "socialIdentity" are JSON object text).
// Every call answers 200 with a JSON object: "errorCode" (0 for success), "statusCode",
// "errorMessage" on failure, and the call's fields; a sign-in adds "sessionInfo" {"sessionToken",
// "expiresIn"}. A body nested deeper than the app would read is refused with a 400. Must outlive
// the server that serves its routes.
class IdentityApi {
  public:
    static constexpr const char* kRoot = "/identity/";
    // GET with "to=<e-mail>": {"mails": [...]}, the password-reset mails sent to that address.
    static constexpr const char* kSentMailPath = "/identity-mail/sent";

    explicit IdentityApi(IdentityApiSettings settings = {});

    std::vector<Route> routes();

    // The account signed in with `sessionToken`, while that session lasts: the content API's user
    // token is such a session.
    [[nodiscard]] std::optional<std::string> userIdForToken(const std::string& sessionToken) const {
        return accounts_.userIdForToken(sessionToken);
    }
    // A registered account, as a finished registration leaves it (sample users).
    std::string addRegisteredAccount(const std::string& password, const nlohmann::json& profile) {
        return accounts_.addRegisteredAccount(password, profile);
    }
    // An account whose registration is still to be completed (sample users marked "pending").
    std::string addPendingAccount(const std::string& password, const nlohmann::json& profile) {
        return accounts_.addPendingAccount(password, profile);
    }
    void linkSocialIdentity(const std::string& userId, const std::string& provider,
                            const std::string& providerUID) {
        accounts_.linkSocialIdentity(userId, provider, providerUID);
    }
    [[nodiscard]] nlohmann::json sentMails(const std::string& email) const {
        return accounts_.sentMails(email);
    }
    [[nodiscard]] nlohmann::json accountRecord(const std::string& email) {
        return accounts_.accountRecord(email);
    }
    [[nodiscard]] nlohmann::json sentMails() const { return accounts_.sentMails(); }
    [[nodiscard]] nlohmann::json accounts() const { return accounts_.accounts(); }
    // Revokes every session of the account (tests of an unauthorised session).
    void revokeSessions(const std::string& userId) { accounts_.revokeSessions(userId); }

  private:
    void _answer(const httplib::Request& request, httplib::Response& response);
    [[nodiscard]] bool _acceptsKey(const httplib::Request& request) const;

    std::string apiKey_;
    IdentityAccounts accounts_;
};

}  // namespace lumora::devserver
