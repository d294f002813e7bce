/*
 * Converts identity sessions between the service's "sessionInfo" answers, the session file and
 * memory. fromSessionInfo turns a relative "expiresIn" into an absolute clock time. read checks a
 * stored file and sets aside one that lacks a usable token or expiry. write stores only the token
 * and the expiry, readable by the owner only. remove deletes the file and logs a failure instead
 * of throwing.
 */
#include "platform/identity/IdentitySession.h"

#include <cmath>

#include "platform/foundation/JsonFile.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPHeaders.h"

namespace {

constexpr const char* kTokenKey = "sessionToken";
constexpr const char* kExpirationDateKey = "expirationDate";

// Gives a shared null for a missing key, so callers can test its type without changing the object.
const nlohmann::json& field(const nlohmann::json& object, const char* key) {
    static const nlohmann::json none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

// The token is sent in a header, so it must be a non-empty string that is valid as a header field
// value.
bool isUsableToken(const nlohmann::json& token) {
    return token.is_string() && !token.get<std::string>().empty() &&
           HTTPHeaders::isValidFieldValue(token.get<std::string>());
}

// Rejects NaN and infinities as well as non-numbers; for example 3600 gives 3600.0, while the
// string "3600" gives none.
std::optional<double> finiteNumber(const nlohmann::json& value) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        return std::nullopt;
    }
    return value.get<double>();
}

}  // namespace

std::optional<IdentitySession> IdentitySession::fromSessionInfo(const nlohmann::json& sessionInfo,
                                                                double now) {
    if (!sessionInfo.is_object() || !isUsableToken(field(sessionInfo, kTokenKey))) {
        return std::nullopt;
    }
    std::optional<double> expirationDate;
    // A missing or non-numeric "expiresIn" gives a session without expiry; with now 1000 and
    // expiresIn 3600 the expiry is 4600.
    if (auto expiresIn = finiteNumber(field(sessionInfo, "expiresIn"))) {
        expirationDate = now + *expiresIn;
    }
    return IdentitySession(sessionInfo[kTokenKey].get<std::string>(), expirationDate);
}

bool IdentitySession::isValid(double now) const {
    // With expiry 4600 the session is valid at 4599 but not at 4600; a session without expiry
    // stays valid.
    return !token_.empty() && (!expirationDate_ || now < *expirationDate_);
}

std::optional<IdentitySession> IdentitySession::read(const std::filesystem::path& path) {
    const nlohmann::json stored = JsonFile::readObject(path);
    // An empty result is taken as no session kept, and the file is not set aside.
    if (stored.empty()) {
        return std::nullopt;
    }
    const nlohmann::json& expiration = field(stored, kExpirationDateKey);
    const auto expirationDate = finiteNumber(expiration);
    // A null or absent expiry is allowed and means the session lasts until logout, but one that is
    // present and not a finite number makes the file unusable.
    if (!isUsableToken(field(stored, kTokenKey)) || (!expiration.is_null() && !expirationDate)) {
        JsonFile::setAside(path, "holds no usable identity session");
        return std::nullopt;
    }
    return IdentitySession(stored[kTokenKey].get<std::string>(), expirationDate);
}

bool IdentitySession::write(const std::filesystem::path& path) const {
    nlohmann::json stored = {{kTokenKey, token_}};
    if (expirationDate_) {
        stored[kExpirationDateKey] = *expirationDate_;
    }
    return JsonFile::writeObject(path, stored, 0600);
}

void IdentitySession::remove(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload does not throw, and a file that is already gone is not reported as
    // an error.
    std::filesystem::remove(path, error);
    if (error) {
        LOG_ERROR("The identity session file {} cannot be removed: {}", path.string(),
                  error.message());
    }
}
