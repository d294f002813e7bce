#pragma once

#include <string>

// Where the app's identity settings come from: the LUMORA_IDENTITY_API_KEY and
// LUMORA_IDENTITY_API_DOMAIN environment settings, each falling back to the compiled-in value the
// app gives when it is not set or empty. The API key is a secret: never log or show it.
namespace IdentitySettings {
std::string apiKey(const std::string& compiledIn);
// A host name, with ":port" when the service is not on 443.
std::string apiDomain(const std::string& compiledIn);
}  // namespace IdentitySettings
