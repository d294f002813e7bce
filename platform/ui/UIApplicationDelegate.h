#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"

class UIApplication;
class UIWindow;

// A user activity handed to the app (a web page opened in it).
struct NSUserActivity {
    std::string activityType;
    std::optional<NSURL> webpageURL;
};

inline constexpr const char* NSUserActivityTypeBrowsingWeb = "NSUserActivityTypeBrowsingWeb";

// What the application tells the app about its life. Every method is optional: the defaults do
// nothing and answer what the platform assumes of an app that does not implement them.
class UIApplicationDelegate {
  public:
    virtual ~UIApplicationDelegate() = default;

    // The app's main window, when it keeps one.
    virtual std::shared_ptr<UIWindow> window() const { return nullptr; }

    virtual bool didFinishLaunchingWithOptions(UIApplication& /*application*/,
                                               const nlohmann::json& /*launchOptions*/) {
        return true;
    }
    virtual void applicationDidBecomeActive(UIApplication& /*application*/) {}
    virtual void applicationWillResignActive(UIApplication& /*application*/) {}
    virtual void applicationDidEnterBackground(UIApplication& /*application*/) {}
    virtual void applicationWillEnterForeground(UIApplication& /*application*/) {}
    virtual void applicationWillTerminate(UIApplication& /*application*/) {}
    virtual void applicationDidReceiveMemoryWarning(UIApplication& /*application*/) {}

    virtual bool openURL(UIApplication& /*application*/, const NSURL& /*url*/,
                         const std::optional<std::string>& /*sourceApplication*/,
                         const nlohmann::json& /*annotation*/) {
        return false;
    }
    virtual bool continueUserActivity(UIApplication& /*application*/,
                                      const NSUserActivity& /*activity*/) {
        return false;
    }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(
        UIApplication& /*application*/, const std::vector<std::uint8_t>& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(UIApplication& /*application*/,
                                                                  const NSError& /*error*/) {}
    virtual void didReceiveRemoteNotification(UIApplication& /*application*/,
                                              const nlohmann::json& /*userInfo*/) {}
};
