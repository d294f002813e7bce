#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/devserver/IdentityApiSettings.h"
#include "services/devserver/IdentityPasswordHash.h"
#include "services/devserver/IdentityState.h"
#include "services/devserver/IdentityStateStore.h"

namespace lumora::devserver {

// The identity service's accounts, sessions and registration tokens, and its named calls on them.
// With a store in its settings, accounts, sessions and mails are kept there as they change (before
// the call answers); a change the store can't keep is undone and the call throws DevServerError. An
// account's login id is its profile's e-mail, compared without case. An account is registered once
// its profile has an e-mail, first and last name and birth year, and its data accepts the terms;
// until then a sign-in gives 206001 with a registration token that "accounts.setAccountInfo" and
// "accounts.finalizeRegistration" complete it with. Safe to use from the server's worker threads at
// once.
class IdentityAccounts {
  public:
    // A damaged record in the settings' store is set aside; throws DevServerError when the store
    // can't be read.
    explicit IdentityAccounts(IdentityApiSettings settings);

    // The answer to the named call; `sessionToken` is the caller's, when it sent one.
    [[nodiscard]] nlohmann::json answer(const std::string& method, const nlohmann::json& parameters,
                                        const std::optional<std::string>& sessionToken);

    // The account whose live session `sessionToken` is.
    [[nodiscard]] std::optional<std::string> userIdForToken(const std::string& sessionToken) const;
    // Adds a registered site account with `password` and `profile` (which names its "email"),
    // as a finished registration leaves it. Answers its user id.
    std::string addRegisteredAccount(const std::string& password, const nlohmann::json& profile);
    // Adds a site account whose registration is not finished (terms not accepted, the profile as
    // given): logging in answers "pending registration" with a token to complete it.
    std::string addPendingAccount(const std::string& password, const nlohmann::json& profile);
    // Lets the social identity `providerUID` of `provider` sign in to the account `userId`.
    void linkSocialIdentity(const std::string& userId, const std::string& provider,
                            const std::string& providerUID);

    // Ends every session of the account, as the service does when it revokes access.
    void revokeSessions(const std::string& userId);

    // The password-reset mails sent to `email` (compared without case) in this run, oldest
    // first, the last few per address: each {"to", "subject", "resetLink"}. The link's token
    // lives only in the mail, never in a log or the store. A link works for an hour and once,
    // and only the last few sent to an account work.
    [[nodiscard]] nlohmann::json sentMails(const std::string& email) const;
    // Every password-reset mail of this run, oldest first.
    [[nodiscard]] nlohmann::json sentMails() const;
    // Every account: {"uid", "email" (null without one), "isRegistered", "loginProvider"}.
    [[nodiscard]] nlohmann::json accounts() const;

    // What the service holds of the account whose login id is `email`, for tests and the host:
    // {"registered", "loginProvider", "liveSessions", "profile", "data"}, never its password;
    // null when there is none.
    [[nodiscard]] nlohmann::json accountRecord(const std::string& email);

  private:
    using Clock = std::chrono::system_clock;
    using Parameters = nlohmann::json;
    using Session = std::optional<std::string>;

    using Account = IdentityAccount;
    // Password hashing for a call, done before the accounts lock is taken: PBKDF2 takes tens of
    // milliseconds, and every other call would wait behind it.
    struct PasswordWork {
        // "accounts.register": the new account's password, hashed.
        std::optional<IdentityPasswordHash> newHash;
        // "accounts.login", "accounts.linkAccounts": the record the password was checked against
        // (none for an unknown login, checked against an unmatchable record so that both take as
        // long), and whether it matched.
        std::optional<IdentityPasswordHash> checked;
        bool matched = false;
    };
    struct RegistrationToken {
        // Fresh: from "accounts.initRegistration", for one "accounts.register". Pending: completes
        // the account `uid`. Link: links the social identity `socialKey` to a site account.
        enum class Kind { Fresh, Pending, Link } kind;
        std::string uid;
        std::string socialKey;
        Clock::time_point expiry;
    };

    nlohmann::json _initRegistration(const Parameters& parameters, const Session& session,
                                     const PasswordWork& password);
    nlohmann::json _register(const Parameters& parameters, const Session& session,
                             const PasswordWork& password);
    nlohmann::json _finalizeRegistration(const Parameters& parameters, const Session& session,
                                         const PasswordWork& password);
    nlohmann::json _login(const Parameters& parameters, const Session& session,
                          const PasswordWork& password);
    nlohmann::json _socialLogin(const Parameters& parameters, const Session& session,
                                const PasswordWork& password);
    nlohmann::json _linkAccounts(const Parameters& parameters, const Session& session,
                                 const PasswordWork& password);
    nlohmann::json _isAvailableLoginID(const Parameters& parameters, const Session& session,
                                       const PasswordWork& password);
    nlohmann::json _setAccountInfo(const Parameters& parameters, const Session& session,
                                   const PasswordWork& password);
    nlohmann::json _getAccountInfo(const Parameters& parameters, const Session& session,
                                   const PasswordWork& password);
    // With "loginID": mails a reset link to the account's address. With "passwordResetToken"
    // and "newPassword": the link in use, once.
    nlohmann::json _resetPassword(const Parameters& parameters, const Session& session,
                                  const PasswordWork& password);
    nlohmann::json _useResetLink(const Parameters& parameters, const PasswordWork& password);
    // Keeps a new reset token's hash for the account, dropping its oldest beyond the few kept.
    void _keepResetToken(const std::string& uid, const std::string& hash);
    nlohmann::json _logout(const Parameters& parameters, const Session& session,
                           const PasswordWork& password);
    nlohmann::json _getScreenSets(const Parameters& parameters, const Session& session,
                                  const PasswordWork& password);

    PasswordWork _hashPassword(const std::string& method, const Parameters& parameters);
    // Whether the call's password was checked against the account's current one and matched.
    [[nodiscard]] static bool _passwordMatches(const Account* account,
                                               const PasswordWork& password);
    Clock::time_point _now() const;
    void _dropExpired();
    Account* _accountWithLoginId(const std::string& loginId);
    Account* _accountOfSession(const Session& session);
    const RegistrationToken* _registrationToken(const Parameters& parameters,
                                                RegistrationToken::Kind kind) const;
    std::string _issueRegistrationToken(RegistrationToken token);
    // A refusal of profile changes for the account `uid` (empty for a new one): a bad e-mail or
    // birth year, an e-mail of another account (`inUseCode`), an age under 13.
    [[nodiscard]] std::optional<nlohmann::json> _refuseProfile(const nlohmann::json& changes,
                                                               const std::string& uid,
                                                               long inUseCode);
    Account& _addAccount(std::string loginProvider);
    std::string _addSampleAccount(const std::string& password, const nlohmann::json& profile,
                                  bool registered);
    // Signs the account in when it is registered, else answers 206001 with a registration token.
    nlohmann::json _signIn(Account& account, const Parameters& parameters);
    nlohmann::json _mailsTo(const std::optional<std::string>& email) const;
    // Keeps what the call changed in the store; undoes it when the store can't.
    void _save();
    nlohmann::json _pendingRegistration(const Account& account, std::string registrationToken);

    IdentityApiSettings settings_;
    const IdentityPasswordHash unknownLogin_;
    mutable std::mutex mutex_;
    IdentityStateStore store_;
    IdentityState state_;
    std::map<std::string, RegistrationToken> registrationTokens_;
};

}  // namespace lumora::devserver
