/*
 * Checks the texts of the "w" and "h" query parameters and turns them into an ImageSize. The error
 * message names the first problem found: a missing parameter, a side that is not digits from 1 to
 * kLargestSide, or an area above kMostPixels.
 */
#include "services/devserver/ImageSize.h"

#include <algorithm>

#include <fmt/format.h>

namespace lumora::devserver {

namespace {

// Digits only: no sign, no spaces, no fraction; the length check keeps the value in an int.
std::optional<int> side(const std::string& text) {
    // Five digits at most is 99999, so stoi cannot overflow; "04096" passes and gives 4096, while
    // "4097" is then refused by the range check.
    if (text.empty() || text.size() > 5 ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    return value >= 1 && value <= ImageSize::kLargestSide ? std::optional(value) : std::nullopt;
}

}  // namespace

ImageSize::Parsed ImageSize::parse(const std::optional<std::string>& width,
                                   const std::optional<std::string>& height) {
    if (!width || !height) {
        return {.error = "the image size must be given as \"w\" and \"h\" in pixels"};
    }
    // "w" is checked before "h", so when both are bad the message names "w".
    for (const auto& [name, value] : {std::pair{"w", width}, std::pair{"h", height}}) {
        if (!side(*value)) {
            return {.error = fmt::format("\"{}\" must be a whole number of pixels from 1 to {}",
                                         name, kLargestSide)};
        }
    }
    const ImageSize size{*side(*width), *side(*height)};
    // Multiplies in long; 4096 x 4096 is 16777216, above kMostPixels (8388608), so that request is
    // refused, while 4096 x 2048 passes.
    if (static_cast<long>(size.width) * size.height > kMostPixels) {
        return {.error = fmt::format("{} x {} is more than {} pixels", size.width, size.height,
                                     kMostPixels)};
    }
    return {.size = size};
}

}  // namespace lumora::devserver
