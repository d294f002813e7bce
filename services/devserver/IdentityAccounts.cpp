/*
 * Answers the devserver's identity API calls by method name, keeping accounts, sessions, social
 * links, reset tokens and sent mails in state_, which is loaded from store_ and saved to it.
 * answer finds the handler and hashes any password before taking the mutex, because _hashPassword
 * locks it briefly itself. Under the lock, answer drops expired items, runs the handler and saves,
 * and each change is reported to the store by key. Registration runs from a Fresh token through
 * register, then a Pending token used by setAccountInfo and finalizeRegistration, to a session. A
 * social login whose e-mail already belongs to an account gets a Link token for linkAccounts.
 * Registration tokens are kept in registrationTokens_, outside state_.
 */
#include "services/devserver/IdentityAccounts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include <date/date.h>

#include "services/devserver/DevServerError.h"
#include "services/devserver/IdentityAnswer.h"
#include "services/devserver/SplitText.h"

namespace lumora::devserver {

using nlohmann::json;

namespace {

constexpr auto kRegistrationTokenLifetime = std::chrono::hours(1);
constexpr std::size_t kMinimumPasswordLength = 6;
constexpr std::size_t kResetTokenBytes = 16;
constexpr auto kResetTokenLifetime = std::chrono::hours(1);
// Live reset links per account: asking again drops the oldest, so mails can't pile up.
constexpr std::size_t kResetLinksPerAccount = 3;
constexpr const char* kResetLinkPrefix = "https://lumora.test/reset-password?token=";
constexpr int kMinimumAge = 13;
constexpr const char* kProfileUpdateScreenSet = "qv-ProfileUpdate";

// Gives a shared null value for a missing key or a non-object, so callers can look up nested
// fields and test is_null without checking each level first.
const json& field(const json& object, const std::string& key) {
    static const json none;
    if (!object.is_object()) {
        return none;
    }
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

// An empty string also counts as blank.
bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

// A parameter's text; none when it is missing, not a string, or blank.
std::optional<std::string> text(const json& parameters, const char* key) {
    const json& value = field(parameters, key);
    if (!value.is_string() || isBlank(value.get<std::string>())) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

// Form parameters come as text: "true" and "1" count as true there.
bool flag(const json& parameters, const char* key) {
    // Anything else, including a missing value, is false; any non-zero number is true.
    const json& value = field(parameters, key);
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() != 0;
    }
    return value == "true" || value == "1";
}

// Accepts a JSON number, or a string of at most 15 digits with an optional leading minus. For
// example, "2005" gives 2005, while "20.5", "+5", "" and "-" give none. Fifteen digits still fit a
// double exactly.
std::optional<double> number(const json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        const auto& digits = value.get_ref<const std::string&>();
        // The emptiness test must come before digits[0] is read.
        if (!digits.empty() && digits.size() < 16 &&
            std::all_of(digits.begin() + (digits[0] == '-' ? 1 : 0), digits.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; }) &&
            digits != "-") {
            return std::stod(digits);
        }
    }
    return std::nullopt;
}

// Lowercases byte by byte, so login ids are compared without regard to ASCII case.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One "@" between a local part and a domain of dotted labels, nothing blank or odd around them.
bool isValidEmail(const std::string& email) {
    const auto at = email.find('@');
    // At most 254 characters, exactly one "@", and something before it.
    if (email.size() > 254 || at == std::string::npos || at == 0 ||
        email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    const std::string domain = email.substr(at + 1);
    const bool printable = std::all_of(email.begin(), email.end(), [](unsigned char c) {
        // Rejects spaces, control characters, DEL and the characters < > , ; anywhere in the
        // address.
        return c > 0x20 && c != 0x7f && c != '<' && c != '>' && c != ',' && c != ';';
    });
    return printable && domain.find('.') != std::string::npos && domain.front() != '.' &&
           domain.back() != '.' && domain.find("..") == std::string::npos;
}

// Invalid: present, but neither a whole number, nor a string of digits, nor "" (no birth year).
struct BirthYear {
    bool isValid = true;
    std::optional<long> year;
};

// Null or "" means no birth year but is still valid. Other values must be whole numbers from 1 to
// 9999: "1990" gives 1990, while 1990.5, "-5" and "abc" are invalid. Age is checked in
// _refuseProfile, not here.
BirthYear birthYearOf(const json& value) {
    if (value.is_null() || value == "") {
        return {};
    }
    const auto year = number(value);
    if (!year || std::floor(*year) != *year || *year < 1 || *year > 9999) {
        return {false, std::nullopt};
    }
    return {true, static_cast<long>(*year)};
}

bool isNonBlankText(const json& value) {
    return value.is_string() && !isBlank(value.get<std::string>());
}

// A registration counts as complete when it has a valid e-mail, non-blank first and last names, a
// birth year, and data.terms that is exactly true; the string "true" does not count.
bool isComplete(const json& profile, const json& data) {
    const json& email = field(profile, "email");
    return email.is_string() && isValidEmail(email.get<std::string>()) &&
           isNonBlankText(field(profile, "firstName")) &&
           isNonBlankText(field(profile, "lastName")) &&
           birthYearOf(field(profile, "birthYear")).year.has_value() &&
           field(data, "terms") == true;
}

// Writes `changes` into `target`. A key may be a dotted path ("subscriptions.news") into nested
// objects; null removes a value; an object merges into an object already there.
void merge(json& target, const json& changes) {
    // Keys with an empty part, such as "a..b" or ".x", are skipped. Any value in the way that is
    // not an object is replaced by one, so {"subscriptions.news": true} on {} gives
    // {"subscriptions":{"news":true}}.
    for (const auto& [key, value] : changes.items()) {
        const auto path = splitText(key, '.');
        if (std::any_of(path.begin(), path.end(), [](const auto& part) { return part.empty(); })) {
            continue;
        }
        json* node = &target;
        for (std::size_t index = 0; index + 1 < path.size(); ++index) {
            json& next = (*node)[std::string(path[index])];
            if (!next.is_object()) {
                next = json::object();
            }
            node = &next;
        }
        const std::string leaf(path.back());
        if (value.is_null()) {
            node->erase(leaf);
        } else if (value.is_object() && field(*node, leaf).is_object()) {
            // Merging recurses, so keys inside a nested object may be dotted paths too.
            merge((*node)[leaf], value);
        } else {
            (*node)[leaf] = value;
        }
    }
}

// Describes one edit screen, "<id>-edit", that lists the profile and data fields the client may
// edit.
json screenSetDefinition(const std::string& screenSetID) {
    return {{"screenSetID", screenSetID},
            {"screens",
             {{{"screenID", screenSetID + "-edit"},
               {"fields",
                {"profile.firstName", "profile.lastName", "profile.email", "profile.birthYear",
                 "profile.gender", "profile.zip", "data.subscriptions.vantor_news",
                 "data.subscriptions.marketing_comms", "data.third_party_share"}}}}}};
}

json missing(const char* names) {
    return IdentityAnswer::failure(400002, std::string("Missing required parameter: ") + names);
}

json unauthorised() {
    return IdentityAnswer::failure(403005, "Unauthorized user");
}

json badRegistrationToken() {
    return IdentityAnswer::failure(403002, "The registration token is invalid or has expired");
}

json invalidCredentials() {
    return IdentityAnswer::failure(403042, "Invalid LoginID");
}

// The call's "profile" or "data" dictionary: none when missing, a refusal when not a dictionary.
// A blank e-mail in a profile leaves the login id as it is.
std::optional<json> dictionary(const json& parameters, const char* key, json& refusal) {
    const json& value = field(parameters, key);
    // A missing or null value gives an empty dictionary, so the caller merges nothing.
    if (value.is_null()) {
        return json::object();
    }
    if (!value.is_object()) {
        // `refusal` is written only here, so it keeps the answer of the last call that failed.
        refusal = IdentityAnswer::failure(400006, std::string("Invalid parameter value: ") + key);
        return std::nullopt;
    }
    json dictionary = value;
    const json& email = field(dictionary, "email");
    if (std::string_view(key) == "profile" && email.is_string() &&
        isBlank(email.get<std::string>())) {
        dictionary.erase("email");
    }
    return dictionary;
}

}  // namespace

// The initialisers after the first read settings_ once it has been moved in, which depends on
// settings_ being declared before those members. The saved state is loaded once, here.
IdentityAccounts::IdentityAccounts(IdentityApiSettings settings)
    : settings_(std::move(settings)),
      unknownLogin_(IdentityPasswordHash::unmatchable(settings_.passwordHashIterations)),
      store_(settings_.store),
      state_(store_.load()) {}

json IdentityAccounts::answer(const std::string& method, const json& parameters,
                              const std::optional<std::string>& sessionToken) {
    using Call = json (IdentityAccounts::*)(const Parameters&, const Session&, const PasswordWork&);
    static const std::map<std::string, Call> calls = {
        {"accounts.initRegistration", &IdentityAccounts::_initRegistration},
        {"accounts.register", &IdentityAccounts::_register},
        {"accounts.finalizeRegistration", &IdentityAccounts::_finalizeRegistration},
        {"accounts.login", &IdentityAccounts::_login},
        {"accounts.socialLogin", &IdentityAccounts::_socialLogin},
        {"accounts.linkAccounts", &IdentityAccounts::_linkAccounts},
        {"accounts.isAvailableLoginID", &IdentityAccounts::_isAvailableLoginID},
        {"accounts.setAccountInfo", &IdentityAccounts::_setAccountInfo},
        {"accounts.getAccountInfo", &IdentityAccounts::_getAccountInfo},
        {"accounts.resetPassword", &IdentityAccounts::_resetPassword},
        {"accounts.logout", &IdentityAccounts::_logout},
        {"accounts.getScreenSets", &IdentityAccounts::_getScreenSets},
    };
    // Unknown methods are refused before any hashing or locking.
    const auto call = calls.find(method);
    if (call == calls.end()) {
        return IdentityAnswer::failure(400001, "Unknown method: " + method);
    }
    // Hashing is the slow step and runs before the lock. _hashPassword takes mutex_ for its own
    // lookup, so it must not be called while this lock is held.
    const auto hashed = _hashPassword(method, parameters);
    std::scoped_lock lock(mutex_);
    // Handlers never see an expired session, registration token or reset token; _useResetLink
    // relies on this.
    _dropExpired();
    auto answer = (this->*(call->second))(parameters, sessionToken, hashed);
    // Saving follows every call, reads included. If saving throws, the answer is lost and the
    // exception reaches the caller.
    _save();
    return answer;
}

void IdentityAccounts::_save() {
    try {
        store_.save(state_);
    } catch (const DevServerError&) {
        // The mails are not in the store.
        auto outbox = std::move(state_.outbox);
        // A failed save reloads the last saved state, undoing this call's changes. The outbox is
        // carried over because the store does not hold it. registrationTokens_ is not rolled back.
        state_ = store_.load();
        state_.outbox = std::move(outbox);
        throw;
    }
}

// Register and reset get a new hash, but only for a password of at least six characters, because
// shorter ones are refused before the hash is used. Login and linkAccounts copy the account's
// current hash under the lock and check against it. Other methods get empty work.
IdentityAccounts::PasswordWork IdentityAccounts::_hashPassword(const std::string& method,
                                                               const Parameters& parameters) {
    PasswordWork work;
    const bool isReset = method == "accounts.resetPassword";
    const auto password = text(parameters, isReset ? "newPassword" : "password");
    if (!password) {
        return work;
    }
    if (method == "accounts.register" || isReset) {
        if (password->size() < kMinimumPasswordLength) {
            return work;
        }
        work.newHash = IdentityPasswordHash::make(*password, settings_.passwordHashIterations);
    } else if (method == "accounts.login" || method == "accounts.linkAccounts") {
        const auto loginId = text(parameters, "loginID");
        if (!loginId) {
            return work;
        }
        {
            std::scoped_lock lock(mutex_);
            if (const auto* account = _accountWithLoginId(*loginId)) {
                work.checked = account->password;
            }
        }
        // matches runs before has_value is tested, so an unknown login id still costs one hash
        // check against unknownLogin_, the same as a known one. It counts as matched only when an
        // account's hash was found.
        work.matched =
            work.checked.value_or(unknownLogin_).matches(*password) && work.checked.has_value();
    } else {
        return work;
    }
    if (settings_.passwordHashed) {
        // The callback runs only after hashing took place.
        settings_.passwordHashed();
    }
    return work;
}

bool IdentityAccounts::_passwordMatches(const Account* account, const PasswordWork& password) {
    // The account's password may have changed since it was checked, outside the lock.
    return account && account->password && password.matched &&
           password.checked == account->password;
}

std::optional<std::string> IdentityAccounts::userIdForToken(const std::string& sessionToken) const {
    std::scoped_lock lock(mutex_);
    const auto found = state_.sessions.find(sessionToken);
    // A session without an expiry never lapses. One past its expiry counts as gone here even
    // before _dropExpired removes it.
    if (found == state_.sessions.end() ||
        (found->second.expiry && *found->second.expiry <= _now())) {
        return std::nullopt;
    }
    return found->second.uid;
}

void IdentityAccounts::revokeSessions(const std::string& userId) {
    std::scoped_lock lock(mutex_);
    std::erase_if(state_.sessions, [&](const auto& entry) {
        if (entry.second.uid != userId) {
            return false;
        }
        // Each removed session is reported to the store before saving, so the store drops it too.
        store_.sessionChanged(entry.first);
        return true;
    });
    _save();
}

IdentityAccounts::Clock::time_point IdentityAccounts::_now() const {
    // settings_.now lets callers fix the clock; otherwise the real clock is used.
    return settings_.now ? settings_.now() : Clock::now();
}

void IdentityAccounts::_dropExpired() {
    const auto now = _now();
    std::erase_if(state_.sessions, [&](const auto& entry) {
        // Expiry is inclusive: an item whose expiry equals now is dropped.
        if (!entry.second.expiry || *entry.second.expiry > now) {
            return false;
        }
        store_.sessionChanged(entry.first);
        return true;
    });
    std::erase_if(registrationTokens_,
                  [&](const auto& entry) { return entry.second.expiry <= now; });
    std::erase_if(state_.resetTokens, [&](const auto& entry) {
        if (entry.second.expiry > now) {
            return false;
        }
        store_.resetTokenChanged(entry.first);
        return true;
    });
}

// Searches all accounts by profile e-mail, ignoring case, and returns the first in map order. The
// pointer lasts until state_.accounts changes or state_ is reloaded.
IdentityAccounts::Account* IdentityAccounts::_accountWithLoginId(const std::string& loginId) {
    const std::string wanted = lowercase(loginId);
    for (auto& [uid, account] : state_.accounts) {
        const json& email = field(account.profile, "email");
        if (email.is_string() && lowercase(email.get<std::string>()) == wanted) {
            return &account;
        }
    }
    return nullptr;
}

IdentityAccounts::Account* IdentityAccounts::_accountOfSession(const Session& session) {
    if (!session) {
        return nullptr;
    }
    const auto found = state_.sessions.find(*session);
    // Expiry is not checked here because answer dropped expired sessions first. at throws if the
    // session names a uid with no account.
    return found == state_.sessions.end() ? nullptr : &state_.accounts.at(found->second.uid);
}

const IdentityAccounts::RegistrationToken* IdentityAccounts::_registrationToken(
    const Parameters& parameters, RegistrationToken::Kind kind) const {
    const auto token = text(parameters, "regToken");
    if (!token) {
        return nullptr;
    }
    const auto found = registrationTokens_.find(*token);
    // A token of another kind counts as unknown, so a Fresh token given to finalizeRegistration is
    // refused.
    return found == registrationTokens_.end() || found->second.kind != kind ? nullptr
                                                                            : &found->second;
}

std::string IdentityAccounts::_issueRegistrationToken(RegistrationToken token) {
    // Any expiry in `token` is replaced with one hour from now.
    token.expiry = _now() + kRegistrationTokenLifetime;
    auto text = randomHexToken(24);
    registrationTokens_.emplace(text, std::move(token));
    return text;
}

std::optional<json> IdentityAccounts::_refuseProfile(const json& changes, const std::string& uid,
                                                     long inUseCode) {
    // Only what `changes` holds is checked; a missing e-mail or birth year passes.
    const json& email = field(changes, "email");
    if (!email.is_null()) {
        if (!email.is_string() || !isValidEmail(email.get<std::string>())) {
            return IdentityAnswer::failure(400006, "Invalid email address");
        }
        const auto* owner = _accountWithLoginId(email.get<std::string>());
        // New accounts pass an empty uid, so any existing owner of the address counts as a clash.
        if (owner && owner->uid != uid) {
            return IdentityAnswer::failure(inUseCode, "Login identifier exists");
        }
    }
    const auto birthYear = birthYearOf(field(changes, "birthYear"));
    if (!birthYear.isValid) {
        return IdentityAnswer::failure(400006, "Invalid parameter value: birthYear");
    }
    if (birthYear.year) {
        const auto today = date::year_month_day{date::floor<date::days>(_now())};
        // The current year is taken from _now() floored to whole days.
        const long currentYear = static_cast<int>(today.year());
        if (*birthYear.year > currentYear) {
            return IdentityAnswer::failure(400006, "Invalid parameter value: birthYear");
        }
        // Age is the difference in years: a birth year 12 years back is refused, and 13 years back
        // is accepted.
        if (currentYear - *birthYear.year < kMinimumAge) {
            return IdentityAnswer::failure(403044, "Under age user");
        }
    }
    return std::nullopt;
}

IdentityAccounts::Account& IdentityAccounts::_addAccount(std::string loginProvider) {
    auto uid = randomHexToken(16);
    // The store is told of the new uid before the account is created. operator[] would reuse an
    // account if the uid were already taken.
    store_.accountChanged(uid);
    auto& account = state_.accounts[uid];
    account.uid = std::move(uid);
    account.loginProvider = std::move(loginProvider);
    return account;
}

json IdentityAccounts::_signIn(Account& account, const Parameters& parameters) {
    // An unregistered account gets a Pending token in place of a session.
    if (!account.isRegistered) {
        return _pendingRegistration(
            account,
            _issueRegistrationToken({RegistrationToken::Kind::Pending, account.uid, {}, {}}));
    }
    IdentitySession session{account.uid, std::nullopt};
    json sessionInfo = {{"sessionToken", randomHexToken(32)}};
    // A positive "sessionExpiration" is the session's lifetime in seconds; anything else keeps it
    // until logout.
    if (const auto seconds = number(field(parameters, "sessionExpiration"));
        seconds && *seconds > 0) {
        // The lifetime is capped at 1e9 seconds and fractions are dropped, so 90.7 gives a 90 s
        // session.
        session.expiry = _now() + std::chrono::seconds(static_cast<long>(std::min(*seconds, 1e9)));
        sessionInfo["expiresIn"] = static_cast<long>(std::min(*seconds, 1e9));
    }
    // `token` refers into sessionInfo, so it must be used before sessionInfo is moved into the
    // answer.
    const auto& token = sessionInfo["sessionToken"].get_ref<const std::string&>();
    store_.sessionChanged(token);
    state_.sessions.emplace(token, std::move(session));
    return IdentityAnswer::success({{"UID", account.uid},
                                    {"profile", account.profile},
                                    {"data", account.data},
                                    {"isRegistered", true},
                                    {"loginProvider", account.loginProvider},
                                    {"sessionInfo", std::move(sessionInfo)}});
}

json IdentityAccounts::_pendingRegistration(const Account& account, std::string registrationToken) {
    return IdentityAnswer::failure(206001, "Account Pending Registration",
                                   {{"regToken", std::move(registrationToken)},
                                    {"UID", account.uid},
                                    {"profile", account.profile},
                                    {"data", account.data}});
}

json IdentityAccounts::_initRegistration(const Parameters&, const Session&, const PasswordWork&) {
    // The Fresh token names no account; _register consumes it.
    return IdentityAnswer::success(
        {{"regToken", _issueRegistrationToken({RegistrationToken::Kind::Fresh, {}, {}, {}})}});
}

std::string IdentityAccounts::addRegisteredAccount(const std::string& password,
                                                   const json& profile) {
    return _addSampleAccount(password, profile, true);
}

std::string IdentityAccounts::addPendingAccount(const std::string& password, const json& profile) {
    return _addSampleAccount(password, profile, false);
}

std::string IdentityAccounts::_addSampleAccount(const std::string& password, const json& profile,
                                                bool registered) {
    // Hashing happens before the lock is taken. The profile is merged, so dotted keys work.
    // Registered accounts get terms set to true, and neither kind is checked for completeness.
    auto hash = IdentityPasswordHash::make(password, settings_.passwordHashIterations);
    const std::lock_guard lock(mutex_);
    auto& account = _addAccount("site");
    account.password = std::move(hash);
    merge(account.profile, profile);
    if (registered) {
        account.data = {{"terms", true}};
    }
    account.isRegistered = registered;
    _save();
    return account.uid;
}

void IdentityAccounts::linkSocialIdentity(const std::string& userId, const std::string& provider,
                                          const std::string& providerUID) {
    const std::lock_guard lock(mutex_);
    const std::string socialKey = provider + ":" + providerUID;
    // Replaces any earlier link for the same provider and id pair.
    state_.uidsBySocialKey[socialKey] = userId;
    store_.socialIdentityChanged(socialKey);
    _save();
}

json IdentityAccounts::_register(const Parameters& parameters, const Session&,
                                 const PasswordWork& hashed) {
    const auto email = text(parameters, "email");
    const auto password = text(parameters, "password");
    // The token's presence is checked here and its kind below. Every refusal before the erase
    // below leaves the Fresh token usable for a retry.
    if (!email || !password || !text(parameters, "regToken")) {
        return missing("email, password, regToken");
    }
    const auto* token = _registrationToken(parameters, RegistrationToken::Kind::Fresh);
    if (!token) {
        return badRegistrationToken();
    }
    json refusal;
    auto profile = dictionary(parameters, "profile", refusal);
    // If both dictionaries are refused, the answer is the one for "data", written last.
    auto data = dictionary(parameters, "data", refusal);
    if (!profile || !data) {
        return refusal;
    }
    (*profile)["email"] = *email;
    if (auto refused = _refuseProfile(*profile, {}, 400003)) {
        return *refused;
    }
    // This check must stay before newHash.value(), which is empty for passwords under six
    // characters.
    if (password->size() < kMinimumPasswordLength) {
        return IdentityAnswer::failure(400009, "Password does not meet complexity requirements");
    }
    registrationTokens_.erase(field(parameters, "regToken").get<std::string>());
    auto& account = _addAccount("site");
    account.password = hashed.newHash.value();
    merge(account.profile, *profile);
    merge(account.data, *data);
    account.regSource = text(parameters, "regSource").value_or("");
    // A session is given only when the account is complete and finalizeRegistration is asked for.
    // A complete account without that flag gets a Pending token for finalizeRegistration; an
    // incomplete one gets the pending-registration answer.
    if (isComplete(account.profile, account.data) && flag(parameters, "finalizeRegistration")) {
        account.isRegistered = true;
        return _signIn(account, parameters);
    }
    auto pendingToken =
        _issueRegistrationToken({RegistrationToken::Kind::Pending, account.uid, {}, {}});
    if (!isComplete(account.profile, account.data)) {
        return _pendingRegistration(account, std::move(pendingToken));
    }
    return IdentityAnswer::success({{"UID", account.uid}, {"regToken", std::move(pendingToken)}});
}

json IdentityAccounts::_finalizeRegistration(const Parameters& parameters, const Session&,
                                             const PasswordWork&) {
    if (!text(parameters, "regToken")) {
        return missing("regToken");
    }
    const auto* token = _registrationToken(parameters, RegistrationToken::Kind::Pending);
    if (!token) {
        return badRegistrationToken();
    }
    auto& account = state_.accounts.at(token->uid);
    const std::string tokenText = field(parameters, "regToken").get<std::string>();
    // An incomplete account gets the same token back without consuming it, so the client can fill
    // gaps with setAccountInfo and try again.
    if (!isComplete(account.profile, account.data)) {
        return _pendingRegistration(account, tokenText);
    }
    registrationTokens_.erase(tokenText);
    account.isRegistered = true;
    store_.accountChanged(account.uid);
    return _signIn(account, parameters);
}

json IdentityAccounts::_login(const Parameters& parameters, const Session&,
                              const PasswordWork& hashed) {
    const auto loginId = text(parameters, "loginID");
    const auto password = text(parameters, "password");
    if (!loginId || !password) {
        return missing("loginID, password");
    }
    auto* account = _accountWithLoginId(*loginId);
    // An unknown login id and a wrong password get the same answer.
    if (!_passwordMatches(account, hashed)) {
        return invalidCredentials();
    }
    return _signIn(*account, parameters);
}

json IdentityAccounts::_socialLogin(const Parameters& parameters, const Session&,
                                    const PasswordWork&) {
    const auto provider = text(parameters, "provider");
    const json& identity = field(parameters, "socialIdentity");
    const auto providerUID = text(identity, "providerUID");
    if (!provider || !providerUID) {
        return missing("provider, socialIdentity.providerUID");
    }
    // Social identities are keyed "provider:providerUID".
    const std::string socialKey = *provider + ":" + *providerUID;
    if (const auto linked = state_.uidsBySocialKey.find(socialKey);
        linked != state_.uidsBySocialKey.end()) {
        return _signIn(state_.accounts.at(linked->second), parameters);
    }
    json profile = json::object();
    // Only these keys are copied from the identity; null or missing ones are left out.
    for (const char* key : {"email", "firstName", "lastName", "birthYear", "gender", "photoURL"}) {
        if (const json& value = field(identity, key); !value.is_null()) {
            profile[key] = value;
        }
    }
    if (profile.contains("email")) {
        const json& email = profile["email"];
        if (!email.is_string() || !isValidEmail(email.get<std::string>())) {
            // An invalid e-mail from the provider is dropped rather than refused.
            profile.erase("email");
        } else if (const auto* existing = _accountWithLoginId(email.get<std::string>())) {
            // No account is created; the Link token holds the social key until linkAccounts uses
            // it with the existing account's password.
            return IdentityAnswer::failure(
                403043, "Login identifier exists",
                {{"regToken",
                  _issueRegistrationToken({RegistrationToken::Kind::Link, {}, socialKey, {}})},
                 {"existingLoginID", field(existing->profile, "email")}});
        }
    }
    if (auto refused = _refuseProfile(profile, {}, 403043)) {
        return *refused;
    }
    auto& account = _addAccount(*provider);
    account.profile = std::move(profile);
    state_.uidsBySocialKey[socialKey] = account.uid;
    store_.socialIdentityChanged(socialKey);
    // The account is registered only if the copied profile and its data make it complete;
    // otherwise _signIn answers with a Pending token.
    account.isRegistered = isComplete(account.profile, account.data);
    return _signIn(account, parameters);
}

json IdentityAccounts::_linkAccounts(const Parameters& parameters, const Session&,
                                     const PasswordWork& hashed) {
    const auto loginId = text(parameters, "loginID");
    const auto password = text(parameters, "password");
    if (!text(parameters, "regToken") || !loginId || !password) {
        return missing("regToken, loginID, password");
    }
    const auto* token = _registrationToken(parameters, RegistrationToken::Kind::Link);
    if (!token) {
        return badRegistrationToken();
    }
    auto* account = _accountWithLoginId(*loginId);
    if (!_passwordMatches(account, hashed)) {
        return invalidCredentials();
    }
    // The link may have been made after the token was issued; then the token is kept and the call
    // refused.
    if (state_.uidsBySocialKey.contains(token->socialKey)) {
        return IdentityAnswer::failure(403043, "The social identity is linked to another account");
    }
    state_.uidsBySocialKey[token->socialKey] = account->uid;
    store_.socialIdentityChanged(token->socialKey);
    registrationTokens_.erase(field(parameters, "regToken").get<std::string>());
    return _signIn(*account, parameters);
}

json IdentityAccounts::_isAvailableLoginID(const Parameters& parameters, const Session&,
                                           const PasswordWork&) {
    const auto loginId = text(parameters, "loginID");
    if (!loginId) {
        return missing("loginID");
    }
    return IdentityAnswer::success({{"isAvailable", _accountWithLoginId(*loginId) == nullptr}});
}

json IdentityAccounts::_setAccountInfo(const Parameters& parameters, const Session& session,
                                       const PasswordWork&) {
    Account* account = nullptr;
    if (text(parameters, "regToken")) {
        const auto* token = _registrationToken(parameters, RegistrationToken::Kind::Pending);
        if (!token) {
            return badRegistrationToken();
        }
        // A regToken in the call takes this path even when a session is given; an unknown token is
        // refused rather than falling back to the session.
        account = &state_.accounts.at(token->uid);
    } else if (!(account = _accountOfSession(session))) {
        return unauthorised();
    }
    json refusal;
    const auto profile = dictionary(parameters, "profile", refusal);
    const auto data = dictionary(parameters, "data", refusal);
    if (!profile || !data) {
        return refusal;
    }
    if (auto refused = _refuseProfile(*profile, account->uid, 403043)) {
        return *refused;
    }
    store_.accountChanged(account->uid);
    merge(account->profile, *profile);
    merge(account->data, *data);
    // regSource is set only once; later calls do not change it.
    if (account->regSource.empty()) {
        account->regSource = text(parameters, "regSource").value_or("");
    }
    return IdentityAnswer::success({{"UID", account->uid}});
}

json IdentityAccounts::_getAccountInfo(const Parameters&, const Session& session,
                                       const PasswordWork&) {
    const auto* account = _accountOfSession(session);
    if (!account) {
        return unauthorised();
    }
    return IdentityAnswer::success({{"UID", account->uid},
                                    {"profile", account->profile},
                                    {"data", account->data},
                                    {"isRegistered", account->isRegistered},
                                    {"loginProvider", account->loginProvider}});
}

json IdentityAccounts::_resetPassword(const Parameters& parameters, const Session&,
                                      const PasswordWork& hashed) {
    // A passwordResetToken switches the call from asking for a link to using one.
    if (field(parameters, "passwordResetToken").is_string()) {
        return _useResetLink(parameters, hashed);
    }
    const auto loginId = text(parameters, "loginID");
    if (!loginId) {
        return missing("loginID");
    }
    const auto* account = _accountWithLoginId(*loginId);
    if (!account) {
        return IdentityAnswer::failure(403047, "No user with this login ID");
    }
    const auto token = randomHexToken(kResetTokenBytes);
    // Only the token's SHA-256 hex is stored; the plain token exists only in the mail's link.
    _keepResetToken(account->uid, sha256Hex(token));
    // The link is only in the mail, which is sent once the token's hash is kept.
    _save();
    // Found by its e-mail, so the profile holds one.
    const auto to = field(account->profile, "email").get<std::string>();
    const auto sameAddress = [&](const json& mail) {
        return lowercase(mail["to"].get<std::string>()) == lowercase(to);
    };
    // With three or more mails already sent to this address, the oldest is dropped before the new
    // one is added, so at most three are kept.
    if (std::count_if(state_.outbox.begin(), state_.outbox.end(), sameAddress) >=
        static_cast<std::ptrdiff_t>(kResetLinksPerAccount)) {
        state_.outbox.erase(std::find_if(state_.outbox.begin(), state_.outbox.end(), sameAddress));
    }
    state_.outbox.push_back(
        {{"to", to}, {"subject", "Reset your password"}, {"resetLink", kResetLinkPrefix + token}});
    return IdentityAnswer::success();
}

void IdentityAccounts::_keepResetToken(const std::string& uid, const std::string& hash) {
    std::vector<std::map<std::string, IdentityResetToken>::iterator> live;
    // The new token's sequence is one above the highest held by any account, so it sorts after all
    // of them.
    std::int64_t sequence = 0;
    for (auto entry = state_.resetTokens.begin(); entry != state_.resetTokens.end(); ++entry) {
        sequence = std::max(sequence, entry->second.sequence + 1);
        if (entry->second.uid == uid) {
            live.push_back(entry);
        }
    }
    std::sort(live.begin(), live.end(), [](const auto& one, const auto& other) {
        return one->second.sequence < other->second.sequence;
    });
    // Drops the oldest tokens until two are left, making room for the new one. With tokens of
    // sequence 4, 7 and 9, only index 0 passes 0+3<=3, so 4 goes and three remain after the
    // insert.
    for (std::size_t index = 0; index + kResetLinksPerAccount <= live.size(); ++index) {
        store_.resetTokenChanged(live[index]->first);
        state_.resetTokens.erase(live[index]);
    }
    // An equal hash replaces the token already stored under it.
    state_.resetTokens.insert_or_assign(
        hash, IdentityResetToken{
                  .uid = uid, .expiry = _now() + kResetTokenLifetime, .sequence = sequence});
    store_.resetTokenChanged(hash);
}

json IdentityAccounts::_useResetLink(const Parameters& parameters, const PasswordWork& hashed) {
    const auto token = text(parameters, "passwordResetToken");
    const auto password = text(parameters, "newPassword");
    if (!token || !password) {
        return missing("passwordResetToken, newPassword");
    }
    // Expired links went before the call.
    const auto found = state_.resetTokens.find(sha256Hex(*token));
    if (found == state_.resetTokens.end()) {
        return IdentityAnswer::failure(403025,
                                       "The password reset link is unknown, used or expired");
    }
    // A too-short password leaves the link usable. This check must precede newHash.value(), which
    // is empty for short passwords.
    if (password->size() < kMinimumPasswordLength) {
        return IdentityAnswer::failure(400009, "Password does not meet complexity requirements");
    }
    auto& account = state_.accounts.at(found->second.uid);
    account.password = hashed.newHash.value();
    store_.accountChanged(account.uid);
    // The link works once: its token is removed when the password changes.
    store_.resetTokenChanged(found->first);
    state_.resetTokens.erase(found);
    return IdentityAnswer::success();
}

json IdentityAccounts::sentMails(const std::string& email) const {
    return _mailsTo(email);
}

json IdentityAccounts::sentMails() const {
    return _mailsTo(std::nullopt);
}

json IdentityAccounts::_mailsTo(const std::optional<std::string>& email) const {
    std::scoped_lock lock(mutex_);
    json mails = json::array();
    for (const auto& mail : state_.outbox) {
        // Addresses match without regard to case; with no address given, every mail is listed.
        if (!email || lowercase(mail["to"].get<std::string>()) == lowercase(*email)) {
            mails.push_back(mail);
        }
    }
    return mails;
}

json IdentityAccounts::accountRecord(const std::string& email) {
    const std::lock_guard lock(mutex_);
    // Expired sessions are dropped and saved first, so liveSessions counts only current ones. A
    // null result means no account has that login id.
    _dropExpired();
    _save();
    const auto* account = _accountWithLoginId(email);
    if (!account) {
        return nullptr;
    }
    const auto liveSessions =
        std::count_if(state_.sessions.begin(), state_.sessions.end(),
                      [&](const auto& entry) { return entry.second.uid == account->uid; });
    return {{"registered", account->isRegistered},
            {"loginProvider", account->loginProvider},
            {"liveSessions", liveSessions},
            {"profile", account->profile},
            {"data", account->data}};
}

json IdentityAccounts::accounts() const {
    std::scoped_lock lock(mutex_);
    json listed = json::array();
    for (const auto& [uid, account] : state_.accounts) {
        // An account without an e-mail is listed with a null email.
        listed.push_back({{"uid", uid},
                          {"email", field(account.profile, "email")},
                          {"isRegistered", account.isRegistered},
                          {"loginProvider", account.loginProvider}});
    }
    return listed;
}

json IdentityAccounts::_logout(const Parameters&, const Session& session, const PasswordWork&) {
    // A missing or unknown session token still succeeds.
    if (session) {
        state_.sessions.erase(*session);
        store_.sessionChanged(*session);
    }
    return IdentityAnswer::success();
}

json IdentityAccounts::_getScreenSets(const Parameters& parameters, const Session&,
                                      const PasswordWork&) {
    const auto ids = text(parameters, "screenSetIDs");
    if (!ids) {
        return missing("screenSetIDs");
    }
    json screenSets = json::array();
    // Splits on commas, and every piece must be the one known screen set. When no comma is left,
    // `comma` is the size and `start` moves one past it, which ends the loop. A trailing comma
    // leaves an empty last piece, which is refused.
    for (std::size_t start = 0; start <= ids->size();) {
        const auto comma = std::min(ids->find(',', start), ids->size());
        const std::string id = ids->substr(start, comma - start);
        if (id != kProfileUpdateScreenSet) {
            return IdentityAnswer::failure(400006, "Unknown screen set: " + id);
        }
        screenSets.push_back(screenSetDefinition(id));
        start = comma + 1;
    }
    return IdentityAnswer::success({{"screenSets", std::move(screenSets)}});
}

}  // namespace lumora::devserver
