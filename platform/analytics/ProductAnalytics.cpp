/*
 * Runs the product-analytics client under a distinct id that is stored in a state file, and
 * _sendForDistinctId stamps that id on every event. The constructor loads the id, or makes a UUID
 * and saves it at once. identify replaces the id and saves it. timeEvent stores a start time for
 * each event name, and track uses up that entry to add the elapsed seconds. The people profile
 * records its events through friend access to _sendForDistinctId.
 */
#include "platform/analytics/ProductAnalytics.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"

namespace {

// The constructor and identify both read or write this file.
constexpr const char* kStateFile = "product-analytics.json";
constexpr const char* kRemoteNotificationLaunchKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";

}  // namespace

std::shared_ptr<ProductAnalytics> ProductAnalytics::sharedInstance() {
    // Made first, so that the run loop outlives the client's timer at exit.
    RunLoop::main();
    return SharedInstance<ProductAnalytics>::get(
        [] { return std::shared_ptr<ProductAnalytics>(new ProductAnalytics()); });
}

std::shared_ptr<ProductAnalytics> ProductAnalytics::sharedInstanceWithToken(
    const std::string& token, const nlohmann::json& launchOptions,
    const std::optional<NSURL>& endpoint) {
    auto client = sharedInstance();
    // The push notification is tracked only when _setUp returns true and the launch options are an
    // object holding the key; null or any other type skips it.
    if (client->_setUp(token, endpoint) && launchOptions.is_object() &&
        launchOptions.contains(kRemoteNotificationLaunchKey)) {
        // The payload is passed on unchecked; trackPushNotification drops it if it is not an
        // object.
        client->trackPushNotification(launchOptions[kRemoteNotificationLaunchKey]);
    }
    return client;
}

void ProductAnalytics::resetSharedInstance() {
    SharedInstance<ProductAnalytics>::reset();
}

// people_ holds a reference to this client, which owns it, so it never outlives the client.
ProductAnalytics::ProductAnalytics() : AnalyticsClient("product analytics"), people_(*this) {
    const auto stored = _readState(kStateFile).value("distinctId", nlohmann::json());
    // A stored id that is empty or not a string counts as missing. The new UUID is saved at once,
    // so the next launch reuses it.
    if (stored.is_string() && !stored.get<std::string>().empty()) {
        distinctId_ = stored.get<std::string>();
    } else {
        distinctId_ = NSUUID::UUID().UUIDString();
        _writeState(kStateFile, {{"distinctId", distinctId_}});
    }
}

void ProductAnalytics::identify(const std::string& distinctId) {
    if (distinctId.empty()) {
        LOG_ERROR("{}: identify needs a distinct id; the call is ignored", _name());
        return;
    }
    // The id is written only when it changes, but the identify event is sent every time, so
    // identifying twice with the same id records two events.
    if (distinctId != distinctId_) {
        distinctId_ = distinctId;
        _writeState(kStateFile, {{"distinctId", distinctId_}});
    }
    _sendForDistinctId({{"type", "identify"}});
}

void ProductAnalytics::timeEvent(const std::string& event) {
    // Calling this again overwrites the start time, so the duration is measured from the latest
    // call.
    timedEventStarts_[event] = Clock::current().now();
}

void ProductAnalytics::track(const std::string& event, const nlohmann::json& properties) {
    auto object = _propertiesObject(properties, "track");
    if (!object) {
        return;
    }
    // Properties that fail _propertiesObject return before this point, so the event's timer keeps
    // running.
    if (const auto start = timedEventStarts_.find(event); start != timedEventStarts_.end()) {
        // A clock set back must not make a negative duration.
        (*object)[durationProperty] = std::max(0.0, Clock::current().now() - start->second);
        timedEventStarts_.erase(start);
    }
    _sendForDistinctId({{"type", "track"}, {"event", event}, {"properties", std::move(*object)}});
}

void ProductAnalytics::trackPushNotification(const nlohmann::json& payload) {
    if (!payload.is_object()) {
        LOG_ERROR("{}: a push notification's payload must be an object, not {}; it is dropped",
                  _name(), payload.type_name());
        return;
    }
    _sendForDistinctId({{"type", "pushNotification"}, {"payload", payload}});
}

void ProductAnalytics::_sendForDistinctId(nlohmann::json event) {
    // The id is read at send time, so every event after identify carries the new id; this
    // overwrites any "distinctId" already in the event.
    event["distinctId"] = distinctId_;
    _send(std::move(event));
}
