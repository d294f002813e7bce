/*
 * Sorts cue points by time once on construction and answers lookups by an exact time. Lookups scan
 * every cue point.
 */
#include "platform/playerlibrary/PLVideo.h"

#include <algorithm>

PLCuePointCollection::PLCuePointCollection(std::vector<PLCuePoint> cuePoints)
    : cuePoints_(std::move(cuePoints)) {
    // stable_sort keeps the given order of cue points that share a time, so the first one at a
    // time stays the first given.
    std::stable_sort(cuePoints_.begin(), cuePoints_.end(), [](const auto& a, const auto& b) {
        return a.position.seconds() < b.position.seconds();
    });
}

std::vector<PLCuePoint> PLCuePointCollection::cuePointsAtTime(CMTime time) const {
    std::vector<PLCuePoint> found;
    std::copy_if(cuePoints_.begin(), cuePoints_.end(), std::back_inserter(found),
                 [&](const PLCuePoint& cuePoint) { return cuePoint.position == time; });
    return found;
}

std::optional<std::size_t> PLCuePointCollection::indexOfFirstCuePointAtTime(CMTime time) const {
    // Because the vector is sorted, this is the earliest given cue point at that time.
    for (std::size_t index = 0; index < cuePoints_.size(); ++index) {
        if (cuePoints_[index].position == time) {
            return index;
        }
    }
    return std::nullopt;
}
