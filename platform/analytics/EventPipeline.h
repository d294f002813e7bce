#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/EventPipelineConfiguration.h"

// The event-routing pipeline: screen views and tracked events, each with an object of
// properties, handed on to the destinations of its configuration. Recorded events:
//   {"type": "screen", "name": <screen>, "properties": {...}, "time": <seconds>}
//   {"type": "track", "event": <event>, "properties": {...}, "time": <seconds>}
// Posted batches carry the destinations' names under "destinations".
class EventPipeline : public AnalyticsClient {
  public:
    // The one pipeline, made on first use; it records before it is set up.
    static std::shared_ptr<EventPipeline> sharedPipeline();
    // Sets up the shared pipeline (once: a second set-up is logged and ignored).
    static void setupWithConfiguration(const EventPipelineConfiguration& configuration);
    // Drops the shared pipeline and its queue (tests).
    static void resetSharedPipeline();

    void screen(const std::string& name, const nlohmann::json& properties = nullptr);
    void track(const std::string& event, const nlohmann::json& properties = nullptr);

    // Logs every event sent, at debug level; off unless switched on.
    void setDebugLogging(bool enabled) { debugLogging_ = enabled; }
    bool debugLogging() const { return debugLogging_; }

  private:
    EventPipeline() : AnalyticsClient("event pipeline") {}
    void _sendLogged(nlohmann::json event);

    bool debugLogging_ = false;
};
