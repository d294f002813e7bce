/*
 * Resolves the banner URL. A URL set through configure comes first, then the environment setting,
 * then the built-in default. Both configure and the setting go through httpsURL, which requires an
 * https scheme and a non-empty host. The configured URL lives in a shared ConfiguredServer, while
 * the environment is read again on every bannerURL call.
 */
#include "platform/ads/AdServerSettings.h"

#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"

namespace {

constexpr const char* kBannerPath = "ads/v1/banner";

struct ConfiguredServer {
    std::optional<NSURL> url;
};

std::optional<NSURL> httpsURL(const std::string& text) {
    auto url = NSURL::URLWithString(text);
    if (!url || url->scheme() != "https" || !url->host() || url->host()->empty()) {
        return std::nullopt;
    }
    return url;
}

NSURL serverURL() {
    if (const auto& configured = SharedInstance<ConfiguredServer>::get()->url) {
        return *configured;
    }
    const char* setting = std::getenv(AdServerSettings::kServerURLSetting);
    // An empty setting counts as unset and is not logged as bad.
    if (setting != nullptr && *setting != '\0') {
        if (auto url = httpsURL(setting)) {
            return *url;
        }
        LOG_ERROR("{} is not an HTTPS URL; ads come from {}", AdServerSettings::kServerURLSetting,
                  AdServerSettings::kDefaultServerURL);
    }
    return *NSURL::URLWithString(AdServerSettings::kDefaultServerURL);
}

}  // namespace

namespace AdServerSettings {

NSURL bannerURL() {
    return *NSURL::URLWithString(kBannerPath, serverURL());
}

bool configure(const std::string& serverURL) {
    auto url = httpsURL(serverURL);
    if (!url) {
        LOG_ERROR("The ad server must be an HTTPS URL; {} is not", serverURL);
        return false;
    }
    SharedInstance<ConfiguredServer>::get()->url = std::move(url);
    return true;
}

}  // namespace AdServerSettings
