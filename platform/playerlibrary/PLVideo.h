#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSURL.h"
#include "platform/media/CMTime.h"

// A point of a video where something happens (here: where an ad break plays).
struct PLCuePoint {
    CMTime position;
    std::string type;
};

// A video's cue points in time order; lookups by time are exact.
class PLCuePointCollection {
  public:
    PLCuePointCollection() = default;
    explicit PLCuePointCollection(std::vector<PLCuePoint> cuePoints);

    const std::vector<PLCuePoint>& array() const { return cuePoints_; }
    std::vector<PLCuePoint> cuePointsAtTime(CMTime time) const;
    // The index of the first cue point at `time` in the whole collection, if any.
    std::optional<std::size_t> indexOfFirstCuePointAtTime(CMTime time) const;

  private:
    std::vector<PLCuePoint> cuePoints_;
};

// What the library plays: a stream URL, and the cue points the ad plugin learns for it.
struct PLVideo {
    explicit PLVideo(NSURL url) : url(std::move(url)) {}
    static std::shared_ptr<PLVideo> videoWithURL(const NSURL& url) {
        return std::make_shared<PLVideo>(url);
    }

    NSURL url;
    PLCuePointCollection cuePoints{};
    nlohmann::json properties = nlohmann::json::object();
};
