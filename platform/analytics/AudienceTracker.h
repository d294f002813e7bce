#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/foundation/NSError.h"

inline constexpr const char* AudienceTrackerErrorDomain = "AudienceTrackerErrorDomain";

enum AudienceTrackerErrorCode : long {
    // Attributes must be an object whose values are strings, numbers or booleans.
    AudienceTrackerErrorInvalidAttributes = 1,
};

// The audience-data tracker: page views with page and user attributes, and the audience segments
// the service has placed the current user in. Recorded events:
//   {"type": "pageView", "page": <page>, "pageAttributes": {...}, "userAttributes": {...},
//    "time": <seconds>}
// The collector's answer to a batch may carry {"segments": [<segment id>, ...]}: those become the
// user's segments, kept across launches.
class AudienceTracker : public AnalyticsClient {
  public:
    // The one tracker, made on first use; it records before it is set up.
    static std::shared_ptr<AudienceTracker> sharedTracker();
    // Sets up the shared tracker with its configuration identifier (sent as its key) and answers
    // it; a second set-up is logged and ignored.
    static std::shared_ptr<AudienceTracker> trackerWithConfigId(
        const std::string& configId, const std::optional<NSURL>& endpoint = std::nullopt);
    // Drops the shared tracker and its queue (tests); the stored segments stay.
    static void resetSharedTracker();

    // Records a page view; null attributes count as empty. Attributes that are not a flat object
    // give an error, and nothing is recorded.
    [[nodiscard]] std::optional<NSError> trackPageView(const std::string& page,
                                                       const nlohmann::json& pageAttributes,
                                                       const nlohmann::json& userAttributes);

    // The current user's segment ids; no value until the service has named any.
    const std::optional<std::vector<std::string>>& segments() const { return segments_; }

  private:
    AudienceTracker();
    void _receiveAnswer(const nlohmann::json& answer);

    std::optional<std::vector<std::string>> segments_;
};
