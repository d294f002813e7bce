#pragma once

#include <nlohmann/json.hpp>

inline constexpr const char* MPMediaItemPropertyTitle = "title";
inline constexpr const char* MPMediaItemPropertyAlbumTitle = "albumTitle";
inline constexpr const char* MPMediaItemPropertyPlaybackDuration = "playbackDuration";

// What the lock screen and the AirPlay receiver show of what plays: a dictionary of the
// properties above, or null for nothing.
class MPNowPlayingInfoCenter {
  public:
    static MPNowPlayingInfoCenter& defaultCenter();

    nlohmann::json nowPlayingInfo = nullptr;
};
