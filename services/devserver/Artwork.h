#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/devserver/Palette.h"

namespace lumora::devserver {

// What one of the catalogue's images shows, whatever size it is asked for at.
struct Artwork {
    enum class Style {
        // Key art: a gradient ground with the title and a small label over it.
        Poster,
        // A channel's name set as a logo on a transparent ground.
        Wordmark,
    };

    Style style = Style::Poster;
    // Empty when the app draws the title over the image itself.
    std::string title{};
    // The small line over the title, most informative first: the first that fits is drawn.
    std::vector<std::string> labels{};
    Palette palette{};
    // Varies the composition between images of one palette.
    std::uint64_t seed = 0;
};

}  // namespace lumora::devserver
