#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/ProductAnalyticsPeople.h"

// The product-analytics client: tracked and timed events, push notifications and the people
// profile (ProductAnalyticsPeople), all under a distinct id that is made once per installation
// and kept across launches until identify() names another. Recorded events (each with
// "distinctId" and "time"):
//   {"type": "identify"}
//   {"type": "track", "event": <event>, "properties": {...}}
//   {"type": "pushNotification", "payload": {...}}
// and the people profile's.
class ProductAnalytics : public AnalyticsClient {
  public:
    // The elapsed seconds a timed event's track adds to its properties.
    static constexpr const char* durationProperty = "$duration";

    // The one client, made on first use; it records before it is set up.
    static std::shared_ptr<ProductAnalytics> sharedInstance();
    // Sets up the shared client with its project token (sent as its key) and answers it; a second
    // set-up is logged and ignored. A launch that a push notification caused (the launch options'
    // "UIApplicationLaunchOptionsRemoteNotificationKey") tracks that notification.
    static std::shared_ptr<ProductAnalytics> sharedInstanceWithToken(
        const std::string& token, const nlohmann::json& launchOptions,
        const std::optional<NSURL>& endpoint = std::nullopt);
    // Drops the shared client, its timers and its queue (tests); the distinct id stays.
    static void resetSharedInstance();

    const std::string& distinctId() const { return distinctId_; }
    // Makes `distinctId` current (kept across launches); an empty id is logged and ignored.
    void identify(const std::string& distinctId);

    // Starts (or restarts) the timer of `event`; the next track of that event closes it.
    void timeEvent(const std::string& event);
    // With a running timer the properties get durationProperty, the seconds since timeEvent.
    void track(const std::string& event, const nlohmann::json& properties = nullptr);
    void trackPushNotification(const nlohmann::json& payload);

    ProductAnalyticsPeople& people() { return people_; }

  private:
    friend class ProductAnalyticsPeople;

    ProductAnalytics();
    // Records `event` for the current distinct id.
    void _sendForDistinctId(nlohmann::json event);

    std::string distinctId_;
    std::map<std::string, double> timedEventStarts_;
    ProductAnalyticsPeople people_;
};
