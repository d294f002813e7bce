#include "corelib/CGBitmapEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kChannels = 4;

int channel(std::uint32_t pixel, int index) {
    return static_cast<int>((pixel >> (index * 8)) & 0xFF);
}

// Sums of each channel over a window of pixels.
using ChannelSums = std::array<std::uint32_t, kChannels>;

ChannelSums unpack(std::uint32_t pixel) {
    ChannelSums channels{};
    for (int index = 0; index < kChannels; ++index) {
        channels[index] = channel(pixel, index);
    }
    return channels;
}

void add(ChannelSums& sums, const ChannelSums& more) {
    for (int index = 0; index < kChannels; ++index) {
        sums[index] += more[index];
    }
}

void subtract(ChannelSums& sums, const ChannelSums& less) {
    for (int index = 0; index < kChannels; ++index) {
        sums[index] -= less[index];
    }
}

// The sums over each window of `size` values along a line of `count` values read by `at`, the
// line's ends repeated beyond it.
template <typename Value>
std::vector<ChannelSums> slidingSums(int count, int size, const Value& at) {
    const int half = size / 2;
    const auto clamped = [count](int index) { return std::clamp(index, 0, count - 1); };
    std::vector<ChannelSums> sums(count);
    ChannelSums window{};
    for (int offset = -half; offset <= half; ++offset) {
        add(window, at(clamped(offset)));
    }
    for (int index = 0; index < count; ++index) {
        sums[index] = window;
        subtract(window, at(clamped(index - half)));
        add(window, at(clamped(index + half + 1)));
    }
    return sums;
}

}  // namespace

namespace CGBitmapEffects {

CGBitmap boxBlur(const CGBitmap& bitmap, int kernelSize) {
    const int width = bitmap.width;
    const int height = bitmap.height;
    CGBitmap blurred(width, height);
    if (width == 0 || height == 0) {
        return blurred;
    }
    // Row sums first, then the sums of those down each column, so each pixel is divided once.
    std::vector<ChannelSums> rowSums(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto row =
            slidingSums(width, kernelSize, [&](int x) { return unpack(bitmap.pixelAt(x, y)); });
        std::copy(row.begin(), row.end(), rowSums.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    const std::uint32_t area = static_cast<std::uint32_t>(kernelSize) * kernelSize;
    for (int x = 0; x < width; ++x) {
        const auto column = slidingSums(height, kernelSize, [&](int y) {
            return rowSums[static_cast<std::size_t>(y) * width + x];
        });
        for (int y = 0; y < height; ++y) {
            std::uint32_t pixel = 0;
            for (int index = 0; index < kChannels; ++index) {
                pixel |= ((column[y][index] + area / 2) / area) << (index * 8);
            }
            blurred.setPixel(x, y, pixel);
        }
    }
    return blurred;
}

void applySaturation(CGBitmap& bitmap, double factor) {
    // Channel indexes within a pixel word: blue, green, red from the low byte; alpha above them.
    static constexpr std::array<double, 3> kLuminance = {0.0722, 0.7152, 0.2126};
    // weights[from][to]: how much of channel `from` goes into channel `to`. Each column sums to
    // one, so greys stay exactly as they are.
    std::array<std::array<double, 3>, 3> weights{};
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            weights[from][to] = kLuminance[from] * (1 - factor) + (from == to ? factor : 0);
        }
    }
    for (std::uint32_t& pixel : bitmap.pixels) {
        const int alpha = channel(pixel, 3);
        std::uint32_t result = static_cast<std::uint32_t>(alpha) << 24;
        for (int to = 0; to < 3; ++to) {
            double value = 0;
            for (int from = 0; from < 3; ++from) {
                value += channel(pixel, from) * weights[from][to];
            }
            const long level = std::clamp(std::lround(value), 0L, static_cast<long>(alpha));
            result |= static_cast<std::uint32_t>(level) << (to * 8);
        }
        pixel = result;
    }
}

}  // namespace CGBitmapEffects
