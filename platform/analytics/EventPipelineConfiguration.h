#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSURL.h"

// The services the event pipeline hands its events on to.
enum class EventPipelineDestination {
    WebAnalytics,
};

// How the event pipeline is set up: its write key (secret), the destinations added to it and,
// optionally, the collector it posts to.
struct EventPipelineConfiguration {
    static EventPipelineConfiguration configurationWithWriteKey(std::string writeKey,
                                                                std::optional<NSURL> endpoint = {});

    // Adds a destination; adding one twice keeps one.
    void use(EventPipelineDestination destination);
    // The destinations' names in the order added ("web-analytics").
    std::vector<std::string> destinationNames() const;

    std::string writeKey;
    std::optional<NSURL> endpoint;
    std::vector<EventPipelineDestination> destinations;
};
