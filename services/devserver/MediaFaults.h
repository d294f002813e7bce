#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lumora::devserver {

// What one stream (a video id or a live channel) does wrong on request. Segment numbers are the
// content segments' indices (a live channel's media sequence numbers).
struct MediaFault {
    // This segment answers 500.
    std::optional<int> failingSegment{};
    // This segment is answered only after `stallSeconds` (at most kMaximumStall).
    std::optional<int> stalledSegment{};
    double stallSeconds = 0;
    // The media playlist lists no segment after this one and never ends.
    std::optional<int> lastSegment{};
    // The ad service answers 500.
    bool adServiceFails = false;

    static constexpr double kMaximumStall = 30;
};

// The faults tests and the host ask for, by stream. Any thread may use it.
class MediaFaults {
  public:
    void set(const std::string& stream, MediaFault fault);
    // The fault of `stream`, or one that does nothing.
    MediaFault of(const std::string& stream) const;
    void clear();

    // Reads {"stream": id, "failSegment": n, "stallSegment": n, "stallSeconds": s,
    // "stopAfterSegment": n, "adServiceFails": bool}; answers what is wrong with it, or nothing
    // once the fault is set.
    std::optional<std::string> setFromJSON(const nlohmann::json& body);

  private:
    mutable std::mutex mutex_;
    std::map<std::string, MediaFault> faults_;
};

}  // namespace lumora::devserver
