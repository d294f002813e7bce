#pragma once

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/ui/UIViewAnimation.h"

namespace lumora::test {

// When and how a recorded view animation runs: duration, delay, spring, and when it was asked
// for (seconds after a chosen origin, to the hundredth).
struct AnimationTiming {
    double duration;
    double delay;
    std::optional<double> damping;
    std::optional<double> velocity;
    double start = 0;
    bool operator==(const AnimationTiming&) const = default;
};

inline void PrintTo(const AnimationTiming& t, std::ostream* out) {
    *out << "{" << t.duration << " after " << t.delay << " at +" << t.start;
    if (t.damping) {
        *out << " spring " << *t.damping << "/" << *t.velocity;
    }
    *out << "}";
}

// The animations recorded from the `from`th on, their start counted from `origin`.
inline std::vector<AnimationTiming> recordedTimings(double origin, std::size_t from = 0) {
    std::vector<AnimationTiming> result;
    const auto& records = UIViewAnimation::recorded();
    for (std::size_t i = from; i < records.size(); ++i) {
        const auto& r = records[i];
        result.push_back({r.duration, r.delay, r.springDamping, r.initialSpringVelocity,
                          std::round((r.startTime - origin) * 100) / 100});
    }
    return result;
}

}  // namespace lumora::test
