/*
 * Wraps the service's answer object and reads its status fields with fallbacks: errorCode falls
 * back to 0, and statusCode to 200 on success or to errorCode / 1000 otherwise.
 */
#include "platform/identity/IdentityResponse.h"

#include <cmath>
#include <limits>

namespace {

// An integer field is returned as it is. A float is cut toward zero when it is finite and within
// long's range, and gives the fallback otherwise, as a missing or non-number field does.
long integerField(const nlohmann::json& fields, const char* key, long fallback) {
    const auto found = fields.find(key);
    if (found == fields.end() || !found->is_number()) {
        return fallback;
    }
    if (!found->is_number_float()) {
        return found->get<long>();
    }
    const double value = found->get<double>();
    constexpr double limit = static_cast<double>(std::numeric_limits<long>::max());
    return std::isfinite(value) && std::fabs(value) < limit ? static_cast<long>(value) : fallback;
}

}  // namespace

IdentityResponse::IdentityResponse(nlohmann::json fields)
    : fields_(fields.is_object() ? std::move(fields) : nlohmann::json::object()) {}

long IdentityResponse::errorCode() const {
    return integerField(fields_, "errorCode", 0);
}

std::string IdentityResponse::errorMessage() const {
    return stringForKey("errorMessage").value_or("");
}

long IdentityResponse::statusCode() const {
    // An error code of 403005 with no "statusCode" field gives 403.
    return integerField(fields_, "statusCode", errorCode() == 0 ? 200 : errorCode() / 1000);
}

const nlohmann::json& IdentityResponse::operator[](const std::string& key) const {
    // A missing key gets a shared static null, so the reference returned never dangles.
    static const nlohmann::json none;
    const auto found = fields_.find(key);
    return found == fields_.end() ? none : *found;
}

std::optional<std::string> IdentityResponse::stringForKey(const std::string& key) const {
    const auto& value = (*this)[key];
    if (!value.is_string()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}
