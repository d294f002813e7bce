#pragma once

#include "platform/foundation/CGGeometry.h"

// The size of a banner, in points.
struct AdSize {
    CGFloat width = 0;
    CGFloat height = 0;
    bool operator==(const AdSize&) const = default;
};

inline constexpr AdSize kAdSizeBanner{320, 50};
inline constexpr AdSize kAdSizeMediumRectangle{300, 250};
