/*
 * Turns an IdentityState into store records and back again. load reads four kinds in a fixed
 * order: accounts, then social identities, then sessions, then reset tokens. That order lets each
 * later kind check its uid against the accounts already loaded. A reader callback returns false
 * for a record that fails its checks, and that record is not added. The *Changed methods only mark
 * keys. save turns each marked key into a write or a removal, clears the marks and hands all the
 * writes to the store in one call. Without a store every method does nothing, and load returns an
 * empty state.
 */
#include "services/devserver/IdentityStateStore.h"

#include <chrono>

namespace lumora::devserver {

using nlohmann::json;
using Kind = DevServerStore::Kind;

namespace {

using Clock = std::chrono::system_clock;

json accountRecord(const IdentityAccount& account) {
    // An account without a password is written as JSON null, which accountOf reads back as no
    // password.
    return {{"password", account.password ? json(account.password->encoded()) : json()},
            {"profile", account.profile},
            {"data", account.data},
            {"isRegistered", account.isRegistered},
            {"loginProvider", account.loginProvider},
            {"regSource", account.regSource}};
}

// Rebuilds an account from the record stored under its uid; the uid is the record's key, not a
// field. Gives no value when any field is missing or of the wrong type, or when the password text
// does not decode.
std::optional<IdentityAccount> accountOf(const std::string& uid, const json& record) {
    IdentityAccount account{.uid = uid};
    const auto password = record.find("password");
    // An absent or null password leaves the account with none; anything else must be a string that
    // decodes.
    if (password != record.end() && !password->is_null()) {
        // The assignment inside the condition both stores the decoded hash and tests it, so a
        // password text that IdentityPasswordHash::decoded refuses makes the whole record fail.
        if (!password->is_string() ||
            !(account.password = IdentityPasswordHash::decoded(password->get<std::string>()))) {
            return std::nullopt;
        }
    }
    // value() with a null default turns a missing key into null, so the single type check below
    // turns down both missing and mistyped fields.
    const json profile = record.value("profile", json());
    const json data = record.value("data", json());
    const json isRegistered = record.value("isRegistered", json());
    const json loginProvider = record.value("loginProvider", json());
    const json regSource = record.value("regSource", json());
    // For example, a record holding "isRegistered": "true" (a string rather than a boolean) fails
    // here.
    if (!profile.is_object() || !data.is_object() || !isRegistered.is_boolean() ||
        !loginProvider.is_string() || !regSource.is_string()) {
        return std::nullopt;
    }
    account.profile = profile;
    account.data = data;
    account.isRegistered = isRegistered.get<bool>();
    account.loginProvider = loginProvider.get<std::string>();
    account.regSource = regSource.get<std::string>();
    return account;
}

// Expiry is kept as whole milliseconds since the epoch, and stays null for a session that lasts
// until logout.
json sessionRecord(const IdentitySession& session) {
    json record = {{"uid", session.uid}, {"expiresAt", nullptr}};
    if (session.expiry) {
        // duration_cast truncates anything finer than a millisecond, so a reloaded expiry can be
        // up to a millisecond earlier than the one saved.
        record["expiresAt"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  session.expiry->time_since_epoch())
                                  .count();
    }
    return record;
}

// Needs the accounts already in `state`: a session whose uid has no account is turned down, which
// is why load reads accounts first.
std::optional<IdentitySession> sessionOf(const json& record, const IdentityState& state) {
    const json uid = record.value("uid", json());
    const json expiresAt = record.value("expiresAt", json());
    // expiresAt must be null (no expiry) or an integer; a floating-point value such as 1.5e12 is
    // refused.
    if (!uid.is_string() || !state.accounts.contains(uid.get<std::string>()) ||
        !(expiresAt.is_null() || expiresAt.is_number_integer())) {
        return std::nullopt;
    }
    IdentitySession session{.uid = uid.get<std::string>()};
    if (expiresAt.is_number_integer()) {
        session.expiry =
            Clock::time_point(std::chrono::milliseconds(expiresAt.get<std::int64_t>()));
    }
    return session;
}

// Uses the same millisecond encoding as sessions; the sequence is stored so that issue order
// survives a restart.
json resetTokenRecord(const IdentityResetToken& token) {
    return {{"uid", token.uid},
            {"expiresAt",
             std::chrono::duration_cast<std::chrono::milliseconds>(token.expiry.time_since_epoch())
                 .count()},
            {"sequence", token.sequence}};
}

// Like sessionOf, except that the expiry is required and cannot be null.
std::optional<IdentityResetToken> resetTokenOf(const json& record, const IdentityState& state) {
    const json uid = record.value("uid", json());
    const json expiresAt = record.value("expiresAt", json());
    const json sequence = record.value("sequence", json());
    if (!uid.is_string() || !state.accounts.contains(uid.get<std::string>()) ||
        !expiresAt.is_number_integer() || !sequence.is_number_integer()) {
        return std::nullopt;
    }
    return IdentityResetToken{
        .uid = uid.get<std::string>(),
        .expiry = Clock::time_point(std::chrono::milliseconds(expiresAt.get<std::int64_t>())),
        .sequence = sequence.get<std::int64_t>()};
}

// Writes each of `keys` as `records` holds it now, or its removal when it holds it no more.
template <class Records, class Encode>
void addWrites(std::vector<DevServerStore::Write>& writes, Kind kind,
               const std::set<std::string>& keys, const Records& records, Encode encode) {
    // The keys come from a std::set, so each kind's writes are in sorted key order and each key
    // appears once, however often it was marked.
    for (const auto& key : keys) {
        const auto found = records.find(key);
        // A write with no value asks the store to remove the record under that key.
        writes.push_back(
            {kind, key,
             found == records.end() ? std::nullopt : std::optional<json>(encode(found->second))});
    }
}

}  // namespace

IdentityState IdentityStateStore::load() {
    IdentityState state;
    // Without a store there is nothing to read, and the marks stay empty.
    if (!store_) {
        return state;
    }
    store_->read(Kind::account, [&state](const std::string& uid, const json& record) {
        auto account = accountOf(uid, record);
        if (!account) {
            return false;
        }
        state.accounts.emplace(uid, std::move(*account));
        return true;
    });
    // A social identity is kept only when its uid names an account loaded just above.
    store_->read(Kind::socialIdentity, [&state](const std::string& socialKey, const json& record) {
        const json uid = record.value("uid", json());
        if (!uid.is_string() || !state.accounts.contains(uid.get<std::string>())) {
            return false;
        }
        state.uidsBySocialKey.emplace(socialKey, uid.get<std::string>());
        return true;
    });
    store_->read(Kind::session, [&state](const std::string& token, const json& record) {
        auto session = sessionOf(record, state);
        if (!session) {
            return false;
        }
        state.sessions.emplace(token, std::move(*session));
        return true;
    });
    store_->read(Kind::resetToken, [&state](const std::string& hash, const json& record) {
        auto token = resetTokenOf(record, state);
        if (!token) {
            return false;
        }
        state.resetTokens.emplace(hash, std::move(*token));
        return true;
    });
    // Marks made before loading are dropped: the state returned matches the store, so nothing is
    // waiting to be written.
    accounts_.clear();
    sessions_.clear();
    socialKeys_.clear();
    resetTokens_.clear();
    return state;
}

// Marks only when there is a store, so without one the sets never grow.
void IdentityStateStore::accountChanged(const std::string& uid) {
    if (store_) {
        accounts_.insert(uid);
    }
}

void IdentityStateStore::sessionChanged(const std::string& token) {
    if (store_) {
        sessions_.insert(token);
    }
}

void IdentityStateStore::socialIdentityChanged(const std::string& socialKey) {
    if (store_) {
        socialKeys_.insert(socialKey);
    }
}

void IdentityStateStore::resetTokenChanged(const std::string& hash) {
    if (store_) {
        resetTokens_.insert(hash);
    }
}

void IdentityStateStore::save(const IdentityState& state) {
    if (!store_) {
        return;
    }
    std::vector<DevServerStore::Write> writes;
    addWrites(writes, Kind::account, accounts_, state.accounts, accountRecord);
    addWrites(writes, Kind::session, sessions_, state.sessions, sessionRecord);
    // A social identity's record is just {"uid": uid}, the same shape the load reader for
    // Kind::socialIdentity expects.
    addWrites(writes, Kind::socialIdentity, socialKeys_, state.uidsBySocialKey,
              [](const std::string& uid) {
                  return json{{"uid", uid}};
              });
    addWrites(writes, Kind::resetToken, resetTokens_, state.resetTokens, resetTokenRecord);
    // The marks are cleared before the write, so if the write throws, these changes are not
    // written again at the next save unless they are marked again.
    accounts_.clear();
    sessions_.clear();
    socialKeys_.clear();
    resetTokens_.clear();
    store_->write(writes);
}

}  // namespace lumora::devserver
