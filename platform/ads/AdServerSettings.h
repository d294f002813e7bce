#pragma once

#include <optional>
#include <string>

#include "platform/foundation/NSURL.h"

// Where banners ask for ads: the LUMORA_AD_SERVER_URL setting (environment), kDefaultServerURL
// when it is not set. An HTTPS URL is required; a bad setting is logged and the default used.
// The host and tests may call configure() instead; tests get the setting back between cases.
namespace AdServerSettings {

inline constexpr const char* kServerURLSetting = "LUMORA_AD_SERVER_URL";
inline constexpr const char* kDefaultServerURL = "https://127.0.0.1:8443/";

// The server's banner resource.
NSURL bannerURL();
// Uses `serverURL` in place of the setting. False, changing nothing, when it is not an absolute
// HTTPS URL.
bool configure(const std::string& serverURL);

}  // namespace AdServerSettings
