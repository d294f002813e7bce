#pragma once

#include <cstdint>

// A time as a rational number of seconds (value / timescale), so cue points and the begin times
// of ad breaks compare exactly. A timescale of 0 is the invalid time; indefinite is a valid time
// without a number (a live stream's duration).
struct CMTime {
    std::int64_t value = 0;
    std::int32_t timescale = 0;
    bool indefinite = false;

    static CMTime make(std::int64_t value, std::int32_t timescale) {
        return {value, timescale, false};
    }
    // `seconds` rounded to the nearest 1/timescale; an invalid time for NaN or infinity.
    static CMTime makeWithSeconds(double seconds, std::int32_t timescale = 1000);
    static CMTime invalid() { return {}; }
    static CMTime indefiniteTime() { return {0, 1, true}; }

    bool isValid() const { return timescale > 0; }
    // Valid and a number (not indefinite).
    bool isNumeric() const { return isValid() && !indefinite; }
    // NaN when not numeric.
    double seconds() const;

    // Exact comparison of numeric times (cross-multiplied); anything else equals only itself.
    bool operator==(const CMTime& other) const;
};

// A stretch of time, for buffered ranges.
struct CMTimeRange {
    CMTime start;
    CMTime duration;
};
