#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

class UIApplicationDelegate;

// The launch options' keys: the notification the person opened to start the app, and the user
// activity it was started for (a dictionary of the activity {"webpageURL"} and its type).
inline constexpr const char* UIApplicationLaunchOptionsRemoteNotificationKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";
inline constexpr const char* UIApplicationLaunchOptionsUserActivityDictionaryKey =
    "UIApplicationLaunchOptionsUserActivityDictionaryKey";
inline constexpr const char* UIApplicationLaunchOptionsUserActivityKey =
    "UIApplicationLaunchOptionsUserActivityKey";
inline constexpr const char* UIApplicationLaunchOptionsUserActivityTypeKey =
    "UIApplicationLaunchOptionsUserActivityTypeKey";

// UIApplicationMain for an app the system starts with `launchOptions` (what the keys above name).
int UIApplicationMain(int argc, char** argv,
                      const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate,
                      const nlohmann::json& launchOptions);
