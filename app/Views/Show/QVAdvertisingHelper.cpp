/*
 * Creates a banner and starts its load from two layers of ad parameters: the app-wide
 * configuration's object, then the caller's object, whose keys override it. The slot-name key
 * becomes the banner's ad unit and is removed, and every other key becomes a custom-targeting
 * string. The banner receives the weak delegate and the app window's root view controller before
 * the request is sent.
 */
#include "app/Views/Show/QVAdvertisingHelper.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIWindow.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Models/QVAppParams.h"

namespace {

constexpr const char* kSlotName = "slotname";

// Strings as they are; other values as their JSON text.
std::string targetingValue(const nlohmann::json& value) {
    // Without the string case a string value would keep its JSON quotes. The number 5 becomes "5",
    // true becomes "true", and an object keeps its braces.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::shared_ptr<AdBannerView> QVAdvertisingHelper::bannerViewForAdParams(
    const QVAdParams& adParams, const std::weak_ptr<AdBannerViewDelegate>& delegate, AdSize size) {
    nlohmann::json merged = nlohmann::json::object();
    const auto& appParams = QVAppParamsHelper::sharedInstance()->appParams();
    // App parameters that are not an object, such as null or an array, are ignored and the merge
    // starts empty.
    if (appParams && appParams->configuration &&
        appParams->configuration->staticAdParams.is_object()) {
        merged = appParams->configuration->staticAdParams;
    }
    if (adParams.is_object()) {
        for (const auto& [key, value] : adParams.items()) {
            // Overrides work per top-level key, so a nested object replaces the whole app-wide
            // value rather than merging into it.
            merged[key] = value;
        }
    }
    auto banner = AdBannerView::make(size);
    const auto slot = merged.find(kSlotName);
    // A missing slot gives an empty ad unit, and the request is still loaded below.
    banner->adUnitID = slot != merged.end() ? targetingValue(*slot) : "";
    // Erasing keeps the slot name out of the targeting; erasing a key that is absent changes
    // nothing.
    merged.erase(kSlotName);
    AdRequest request;
    for (const auto& [key, value] : merged.items()) {
        request.customTargeting[key] = targetingValue(value);
    }
    banner->delegate = delegate;
    // Without an application delegate or a window, the banner's root view controller stays unset.
    if (const auto& appDelegate = UIApplication::sharedApplication().delegate()) {
        if (const auto window = appDelegate->window()) {
            banner->rootViewController = window->rootViewController();
        }
    }
    banner->loadRequest(request);
    return banner;
}
