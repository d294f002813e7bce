/*
 * Builds the pipeline's configuration. The factory starts with no destinations, use adds each
 * destination at most once and keeps the order they were added in, and destinationNames turns them
 * into the strings the pipeline sends with its batches.
 */
#include "platform/analytics/EventPipelineConfiguration.h"

#include <algorithm>

namespace {

// The switch has no default, so a compiler can warn when an enumerator is not handled; "unknown"
// covers values cast in from outside the enumeration.
std::string nameOf(EventPipelineDestination destination) {
    switch (destination) {
        case EventPipelineDestination::WebAnalytics:
            return "web-analytics";
    }
    return "unknown";
}

}  // namespace

EventPipelineConfiguration EventPipelineConfiguration::configurationWithWriteKey(
    std::string writeKey, std::optional<NSURL> endpoint) {
    // Designated initialisers must follow the members' declaration order.
    return {.writeKey = std::move(writeKey), .endpoint = std::move(endpoint), .destinations = {}};
}

void EventPipelineConfiguration::use(EventPipelineDestination destination) {
    // Duplicates are skipped here, so destinationNames never repeats a name.
    if (std::find(destinations.begin(), destinations.end(), destination) == destinations.end()) {
        destinations.push_back(destination);
    }
}

std::vector<std::string> EventPipelineConfiguration::destinationNames() const {
    std::vector<std::string> names;
    names.reserve(destinations.size());
    for (const auto destination : destinations) {
        names.push_back(nameOf(destination));
    }
    return names;
}
