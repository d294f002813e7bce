#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumora::devserver {

struct Colour {
    double red = 0;
    double green = 0;
    double blue = 0;

    static constexpr Colour hex(std::uint32_t rgb) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
    }
};

// The colours of a genre's artwork: a dark ground shading into a deeper tone, a soft glow, and
// a bright accent for the small labels.
struct Palette {
    Colour ground{};
    Colour deep{};
    Colour glow{};
    Colour accent{};
};

// An unknown genre (or none) gets a neutral slate.
const Palette& paletteForGenre(std::string_view genre);

// The bright colour of the `index`-th channel's wordmark: neighbours differ.
Colour wordmarkAccent(std::size_t index);

// FNV-1a: a stable hash, so that an image looks the same on every run.
std::uint64_t stableHash(std::string_view text);

}  // namespace lumora::devserver
