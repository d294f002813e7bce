#pragma once

#include <string>

namespace lumora::bench {

inline constexpr int kShows = 2000;
inline constexpr int kEpisodesPerShow = 20;

// The content service's answer of all shows for a catalogue of 2,000 shows with 20 full episodes
// each (about 42 MB), the same on every run; made once.
const std::string& catalogueText();

}  // namespace lumora::bench
