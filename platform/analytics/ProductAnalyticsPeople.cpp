/*
 * Records people-profile changes through the owning ProductAnalytics client. It uses friend access
 * to the client's _name and _sendForDistinctId, so each event carries the current distinct id. Bad
 * inputs are logged and dropped. A push device token, given as raw bytes, is sent as lower-case
 * hex.
 */
#include "platform/analytics/ProductAnalyticsPeople.h"

#include <fmt/format.h>

#include "platform/analytics/ProductAnalytics.h"
#include "platform/foundation/Log.h"

namespace {

// Each byte becomes two hex digits, so the output is twice the input length. For example, bytes
// 0x0A and 0xFF give "0aff"; reading them as unsigned char stops bytes of 0x80 and above from
// sign-extending.
std::string lowerCaseHex(const std::string& bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        hex += fmt::format("{:02x}", byte);
    }
    return hex;
}

}  // namespace

void ProductAnalyticsPeople::set(const nlohmann::json& properties) {
    // Arrays, strings and null are rejected; an empty object passes and is sent.
    if (!properties.is_object()) {
        LOG_ERROR("{}: people set needs an object of properties, not {}; it is dropped",
                  owner_._name(), properties.type_name());
        return;
    }
    owner_._sendForDistinctId({{"type", "peopleSet"}, {"properties", properties}});
}

void ProductAnalyticsPeople::removeAllPushDeviceTokens() {
    // This takes no input to check, so it always sends.
    owner_._sendForDistinctId({{"type", "peopleRemoveAllPushDeviceTokens"}});
}

void ProductAnalyticsPeople::addPushDeviceToken(const std::string& deviceToken) {
    if (deviceToken.empty()) {
        LOG_ERROR("{}: an empty push device token is dropped", owner_._name());
        return;
    }
    owner_._sendForDistinctId(
        {{"type", "peopleAddPushDeviceToken"}, {"token", lowerCaseHex(deviceToken)}});
}
