/*
 * Keeps fault settings per stream under one mutex: set replaces a stream's fault, of gives a
 * default MediaFault for a stream with none, and clear drops them all. setFromJSON checks a
 * request body, builds a fault from the defaults plus the fields given, and stores it only when
 * every field is valid.
 */
#include "services/devserver/MediaFaults.h"

#include <cmath>

#include <fmt/format.h>

namespace lumora::devserver {

void MediaFaults::set(const std::string& stream, MediaFault fault) {
    std::scoped_lock lock(mutex_);
    // Replaces any earlier fault for the stream as a whole rather than merging with it.
    faults_[stream] = fault;
}

MediaFault MediaFaults::of(const std::string& stream) const {
    std::scoped_lock lock(mutex_);
    const auto found = faults_.find(stream);
    return found == faults_.end() ? MediaFault{} : found->second;
}

void MediaFaults::clear() {
    std::scoped_lock lock(mutex_);
    faults_.clear();
}

std::optional<std::string> MediaFaults::setFromJSON(const nlohmann::json& body) {
    if (!body.is_object()) {
        return "the body must be a JSON object";
    }
    const auto stream = body.find("stream");
    if (stream == body.end() || !stream->is_string() || stream->get<std::string>().empty()) {
        return "\"stream\" must name a video or a live channel";
    }
    MediaFault fault;
    std::optional<std::string> problem;
    // An absent key leaves the field unset; -1, or 1.0 (not an integer in JSON), gives a problem
    // instead.
    const auto segment = [&](const char* key, std::optional<int>& into) {
        const auto value = body.find(key);
        if (value == body.end()) {
            return;
        }
        if (!value->is_number_integer() || value->get<long long>() < 0 ||
            value->get<long long>() > std::numeric_limits<int>::max()) {
            problem = fmt::format("\"{}\" must be a segment number", key);
            return;
        }
        into = value->get<int>();
    };
    segment("failSegment", fault.failingSegment);
    segment("stallSegment", fault.stalledSegment);
    segment("stopAfterSegment", fault.lastSegment);
    // Any JSON number from 0 to kMaximumStall is taken, integer or not.
    if (const auto seconds = body.find("stallSeconds"); seconds != body.end()) {
        if (!seconds->is_number() || !std::isfinite(seconds->get<double>()) ||
            seconds->get<double>() < 0 || seconds->get<double>() > MediaFault::kMaximumStall) {
            problem = fmt::format("\"stallSeconds\" must be 0 to {}", MediaFault::kMaximumStall);
        } else {
            fault.stallSeconds = seconds->get<double>();
        }
    }
    if (const auto fails = body.find("adServiceFails"); fails != body.end()) {
        if (!fails->is_boolean()) {
            problem = "\"adServiceFails\" must be true or false";
        } else {
            fault.adServiceFails = fails->get<bool>();
        }
    }
    // A later bad field overwrites an earlier message, so only the last problem is reported;
    // nothing is stored when any check failed.
    if (problem) {
        return problem;
    }
    set(stream->get<std::string>(), fault);
    return std::nullopt;
}

}  // namespace lumora::devserver
