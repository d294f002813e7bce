#pragma once

#include <optional>
#include <string>

namespace lumora::devserver {

// The size in pixels an image is asked for at.
struct ImageSize {
    static constexpr int kLargestSide = 4096;
    static constexpr long kMostPixels = 4096L * 2048L;

    int width = 0;
    int height = 0;

    struct Parsed;
    // From the texts of the "w" and "h" query parameters: whole numbers from 1 to kLargestSide,
    // with no more than kMostPixels together.
    static Parsed parse(const std::optional<std::string>& width,
                        const std::optional<std::string>& height);
};

struct ImageSize::Parsed {
    std::optional<ImageSize> size{};
    // Why there is no size.
    std::string error{};
};

}  // namespace lumora::devserver
