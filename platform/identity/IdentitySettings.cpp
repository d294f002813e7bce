/*
 * Reads each identity setting from its environment variable and falls back to the value compiled
 * into the app.
 */
#include "platform/identity/IdentitySettings.h"

#include <cstdlib>

namespace {

std::string setting(const char* name, const std::string& compiledIn) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so it cannot blank the compiled-in key or domain.
    return value != nullptr && *value != '\0' ? std::string(value) : compiledIn;
}

}  // namespace

std::string IdentitySettings::apiKey(const std::string& compiledIn) {
    return setting("LUMORA_IDENTITY_API_KEY", compiledIn);
}

std::string IdentitySettings::apiDomain(const std::string& compiledIn) {
    return setting("LUMORA_IDENTITY_API_DOMAIN", compiledIn);
}
