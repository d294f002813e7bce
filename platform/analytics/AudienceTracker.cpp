/*
 * Records page views with flat attribute objects and keeps the audience segment ids the collector
 * sends back. The shared tracker is built lazily, and its constructor loads the saved segments
 * from its state file. trackerWithConfigId sets it up with a callback that sends each collector
 * answer to _receiveAnswer. _receiveAnswer checks the segments, replaces the list in memory and
 * writes it back to the same file. trackPageView checks both attribute objects before calling
 * _send, so a bad one records nothing.
 */
#include "platform/analytics/AudienceTracker.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"

namespace {

// The constructor reads this file and _receiveAnswer writes it, so the segments survive a relaunch
// only while both use the same name.
constexpr const char* kStateFile = "audience-tracker.json";

// True only for a JSON object whose values are all strings, numbers or booleans; nested objects,
// arrays and nulls fail. An empty object passes, because all_of over an empty range is true. For
// example, {"a":1,"b":"x"} passes and {"a":[1]} fails.
bool isFlatObject(const nlohmann::json& attributes) {
    return attributes.is_object() &&
           std::all_of(attributes.begin(), attributes.end(), [](const nlohmann::json& value) {
               return value.is_string() || value.is_number() || value.is_boolean();
           });
}

// The segment ids of `value`, or no value unless it is an array of strings.
std::optional<std::vector<std::string>> segmentsFrom(const nlohmann::json& value) {
    // An empty array passes and gives an empty list, which is not the same as having no value.
    if (!value.is_array() || !std::all_of(value.begin(), value.end(),
                                          [](const auto& item) { return item.is_string(); })) {
        return std::nullopt;
    }
    // This conversion cannot throw, because every element has just been checked to be a string.
    return value.get<std::vector<std::string>>();
}

// For example, "page" gives "The page attributes must be an object of strings, numbers or
// booleans."
NSError invalidAttributes(const std::string& which) {
    return NSError::errorWithDomain(
        AudienceTrackerErrorDomain, AudienceTrackerErrorInvalidAttributes,
        {{NSError::NSLocalizedDescriptionKey,
          "The " + which + " attributes must be an object of strings, numbers or booleans."}});
}

}  // namespace

std::shared_ptr<AudienceTracker> AudienceTracker::sharedTracker() {
    // Made first, so that the run loop outlives the tracker's timer at exit.
    RunLoop::main();
    // The constructor is private, so std::make_shared cannot call it; the factory uses new inside
    // a member function instead.
    return SharedInstance<AudienceTracker>::get(
        [] { return std::shared_ptr<AudienceTracker>(new AudienceTracker()); });
}

std::shared_ptr<AudienceTracker> AudienceTracker::trackerWithConfigId(
    const std::string& configId, const std::optional<NSURL>& endpoint) {
    // Each call returns the same shared tracker; the empty object is the third argument to _setUp,
    // where the event pipeline passes its destinations.
    auto tracker = sharedTracker();
    // The uploader lives only as long as the tracker, so its answers never outlive `this`.
    tracker->_setUp(
        configId, endpoint, nlohmann::json::object(),
        [self = tracker.get()](const nlohmann::json& answer) { self->_receiveAnswer(answer); });
    return tracker;
}

void AudienceTracker::resetSharedTracker() {
    // Only the instance is dropped, so a tracker made afterwards reloads its segments from the
    // state file.
    SharedInstance<AudienceTracker>::reset();
}

// value() gives null when the state has no "segments" entry, and segmentsFrom(null) gives no
// value.
AudienceTracker::AudienceTracker()
    : AnalyticsClient("audience tracker"),
      segments_(segmentsFrom(_readState(kStateFile).value("segments", nlohmann::json()))) {}

std::optional<NSError> AudienceTracker::trackPageView(const std::string& page,
                                                      const nlohmann::json& pageAttributes,
                                                      const nlohmann::json& userAttributes) {
    // Null becomes an empty object; any other value that is not an object goes on to isFlatObject
    // and fails there.
    const auto pageObject = pageAttributes.is_null() ? nlohmann::json::object() : pageAttributes;
    const auto userObject = userAttributes.is_null() ? nlohmann::json::object() : userAttributes;
    // The page attributes are checked first, so when both are bad the error names the page.
    if (!isFlatObject(pageObject)) {
        return invalidAttributes("page");
    }
    if (!isFlatObject(userObject)) {
        return invalidAttributes("user");
    }
    _send({{"type", "pageView"},
           {"page", page},
           {"pageAttributes", pageObject},
           {"userAttributes", userObject}});
    return std::nullopt;
}

void AudienceTracker::_receiveAnswer(const nlohmann::json& answer) {
    // An answer with no "segments" key leaves the current segments as they are; it does not clear
    // them.
    if (!answer.contains("segments")) {
        return;
    }
    // The contains check above is needed: on a const json, operator[] with a missing key is
    // undefined behaviour.
    auto segments = segmentsFrom(answer["segments"]);
    if (!segments) {
        // A malformed list keeps the previous segments, both in memory and on disk.
        LOG_ERROR("{}: the collector's segments are not a list of ids; they are ignored", _name());
        return;
    }
    segments_ = std::move(segments);
    _writeState(kStateFile, {{"segments", *segments_}});
}
