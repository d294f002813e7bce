/*
 * Maps a genre name to a fixed palette, with a neutral slate as the fallback, cycles through a
 * short list of wordmark accents by index, and hashes text to a stable 64-bit number. All the
 * colours are constant data, so the same input always yields the same result.
 */
#include "services/devserver/Palette.h"

#include <array>
#include <utility>

namespace lumora::devserver {

namespace {

constexpr std::array<std::pair<std::string_view, Palette>, 7> kGenrePalettes{{
    {"drama",
     {Colour::hex(0x1a1033), Colour::hex(0x07050f), Colour::hex(0x7b3fe4), Colour::hex(0xc8a6ff)}},
    {"crime",
     {Colour::hex(0x0c1c26), Colour::hex(0x03080c), Colour::hex(0x1f7a8c), Colour::hex(0xf2b441)}},
    {"comedy",
     {Colour::hex(0x2b0f24), Colour::hex(0x0c0409), Colour::hex(0xe8456b), Colour::hex(0xffd36e)}},
    {"documentary",
     {Colour::hex(0x0d2219), Colour::hex(0x030a07), Colour::hex(0x2f9e6b), Colour::hex(0xa8f0c6)}},
    {"reality",
     {Colour::hex(0x2a1404), Colour::hex(0x0b0501), Colour::hex(0xf07a1a), Colour::hex(0xffcf8a)}},
    {"food",
     {Colour::hex(0x2a0d0b), Colour::hex(0x0b0303), Colour::hex(0xc8402e), Colour::hex(0xf7c76b)}},
    {"kids",
     {Colour::hex(0x0b1f4a), Colour::hex(0x040a1a), Colour::hex(0x1aa6e8), Colour::hex(0xffe66d)}},
}};

constexpr Palette kSlate{Colour::hex(0x1c1f26), Colour::hex(0x08090c), Colour::hex(0x56607a),
                         Colour::hex(0xd0d6e4)};

constexpr std::array<Colour, 6> kWordmarkAccents{
    Colour::hex(0xff4d5e), Colour::hex(0x3fa9ff), Colour::hex(0x3fd68a),
    Colour::hex(0xffc93f), Colour::hex(0xb98bff), Colour::hex(0xff8a3d),
};

}  // namespace

const Palette& paletteForGenre(std::string_view genre) {
    // Linear search with exact, case-sensitive comparison; the first matching name wins, and an
    // empty or unlisted genre gets kSlate.
    for (const auto& [slug, palette] : kGenrePalettes) {
        if (slug == genre) {
            return palette;
        }
    }
    return kSlate;
}

Colour wordmarkAccent(std::size_t index) {
    // The index wraps around the six accents: index 6 reuses the colour of index 0, and adjacent
    // indices never share one.
    return kWordmarkAccents[index % kWordmarkAccents.size()];
}

std::uint64_t stableHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Each byte is XORed in and then multiplied, with the product wrapping modulo 2^64; empty text
    // returns the starting value unchanged.
    for (const unsigned char byte : text) {
        hash = (hash ^ byte) * 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace lumora::devserver
