#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/CGBitmap.h"

// A pixel as 8-bit straight (not premultiplied) red, green, blue and alpha.
struct Pixel {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    bool operator==(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& pixel) {
    return out << "rgba(" << pixel.red << ", " << pixel.green << ", " << pixel.blue << ", "
               << pixel.alpha << ")";
}

inline Pixel pixelAt(const CGBitmap& bitmap, int x, int y) {
    const std::uint32_t argb = bitmap.pixelAt(x, y);
    const int alpha = static_cast<int>(argb >> 24);
    const auto straight = [alpha](std::uint32_t channel) {
        return alpha == 0 ? 0 : static_cast<int>((channel * 255 + alpha / 2) / alpha);
    };
    return {straight((argb >> 16) & 0xff), straight((argb >> 8) & 0xff), straight(argb & 0xff),
            alpha};
}

// Each channel within `tolerance`; a clear pixel matches any clear expectation.
inline testing::AssertionResult pixelNear(const CGBitmap& bitmap, int x, int y, Pixel expected,
                                          int tolerance = 8) {
    const Pixel actual = pixelAt(bitmap, x, y);
    if (actual.alpha == 0 && expected.alpha == 0) {
        return testing::AssertionSuccess();
    }
    const bool near = std::abs(actual.red - expected.red) <= tolerance &&
                      std::abs(actual.green - expected.green) <= tolerance &&
                      std::abs(actual.blue - expected.blue) <= tolerance &&
                      std::abs(actual.alpha - expected.alpha) <= tolerance;
    if (near) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << actual << ", expected " << expected;
}

// Some pixel of `frame` (in points; the bitmap at scale 2) passes `test`.
inline bool anyPixelIn(const CGBitmap& bitmap, const CGRect& frame,
                       const std::function<bool(Pixel)>& test) {
    for (int y = static_cast<int>(frame.origin.y * 2); y < CGRectGetMaxY(frame) * 2; ++y) {
        for (int x = static_cast<int>(frame.origin.x * 2); x < CGRectGetMaxX(frame) * 2; ++x) {
            if (test(pixelAt(bitmap, x, y))) {
                return true;
            }
        }
    }
    return false;
}

inline constexpr Pixel kClear{0, 0, 0, 0};
inline constexpr Pixel kWhite{255, 255, 255, 255};
inline constexpr Pixel kBlack{0, 0, 0, 255};
inline constexpr Pixel kRed{255, 0, 0, 255};
inline constexpr Pixel kGreen{0, 255, 0, 255};
inline constexpr Pixel kBlue{0, 0, 255, 255};

// How many pixels pass `test` (given a Pixel).
template <class Test>
int countPixels(const CGBitmap& bitmap, Test test) {
    int count = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            count += test(pixelAt(bitmap, x, y)) ? 1 : 0;
        }
    }
    return count;
}

// The smallest rectangle, in pixels, holding every pixel whose alpha passes `threshold`;
// empty when there is none.
struct PixelBounds {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
};

inline PixelBounds inkBounds(const CGBitmap& bitmap, int threshold = 64) {
    PixelBounds bounds{bitmap.width, bitmap.height, 0, 0};
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (static_cast<int>(bitmap.pixelAt(x, y) >> 24) > threshold) {
                bounds.left = std::min(bounds.left, x);
                bounds.top = std::min(bounds.top, y);
                bounds.right = std::max(bounds.right, x + 1);
                bounds.bottom = std::max(bounds.bottom, y + 1);
            }
        }
    }
    return bounds;
}

// A kept frame beside the fresh picture where a translucent group is scaled: the group is sampled
// from its pixels drawn at the next quarter octave of scale above, within the whole pixels of its
// clip, so an edge may land up to a pixel from where a fresh drawing puts it (a pixel on it may
// be off by all the contrast across it) and the inside is filtered twice (off by a level or two).
// At most kEdgeShareScaled of the pixels off by more than kEdgeApart levels in a channel, and
// each channel within kMeanApartScaled on average.
inline constexpr int kEdgeApart = 32;
inline constexpr double kEdgeShareScaled = 0.01;
inline constexpr double kMeanApartScaled = 0.5;

inline testing::AssertionResult nearlyTheSame(const CGBitmap& kept, const CGBitmap& fresh) {
    if (kept.width != fresh.width || kept.height != fresh.height) {
        return testing::AssertionFailure() << "sizes differ";
    }
    long edges = 0;
    long total = 0;
    for (std::size_t index = 0; index < kept.pixels.size(); ++index) {
        int most = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int apart = std::abs(int(kept.pixels[index] >> shift & 0xFF) -
                                       int(fresh.pixels[index] >> shift & 0xFF));
            most = std::max(most, apart);
            total += apart;
        }
        edges += most > kEdgeApart;
    }
    const double count = std::max<double>(1, double(kept.pixels.size()));
    const double mean = double(total) / (4.0 * count);
    const double edgeShare = double(edges) / count;
    if (edgeShare <= kEdgeShareScaled && mean <= kMeanApartScaled) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << edgeShare * 100 << "% of the pixels more than "
                                       << kEdgeApart << " apart, " << mean << " on average";
}
