/*
 * Converts between seconds and rational times and compares them exactly.
 */
#include "platform/media/CMTime.h"

#include <cmath>
#include <limits>

CMTime CMTime::makeWithSeconds(double seconds, std::int32_t timescale) {
    if (!std::isfinite(seconds) || timescale <= 0) {
        return invalid();
    }
    // 1.2345 s at timescale 1000 gives round(1234.5) = 1235, that is, 1235/1000.
    const double scaled = std::round(seconds * timescale);
    // Magnitudes over half the largest 64-bit value give an invalid time instead of being
    // converted.
    if (std::fabs(scaled) > static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2)) {
        return invalid();
    }
    return make(static_cast<std::int64_t>(scaled), timescale);
}

double CMTime::seconds() const {
    return isNumeric() ? static_cast<double>(value) / timescale
                       : std::numeric_limits<double>::quiet_NaN();
}

// Products of a 64-bit value and a 32-bit timescale fit.
__extension__ typedef __int128 WideProduct;

bool CMTime::operator==(const CMTime& other) const {
    if (!isNumeric() || !other.isNumeric()) {
        return value == other.value && timescale == other.timescale &&
               indefinite == other.indefinite;
    }
    // Numeric times compare across timescales: 1/2 equals 500/1000, because 1×1000 = 500×2.
    return static_cast<WideProduct>(value) * other.timescale ==
           static_cast<WideProduct>(other.value) * timescale;
}
