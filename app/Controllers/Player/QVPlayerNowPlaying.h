#pragma once

#include <memory>

class QVPlayerExternalPlaybackHost;

// The lock screen while a video plays on another device: what plays, and the play, pause and
// toggle commands pointing at the player.
class QVPlayerNowPlaying {
  public:
    static void update(const std::shared_ptr<QVPlayerExternalPlaybackHost>& player);
    // The information goes and every command is disabled; the player stays their target.
    static void clear();
    // A player that goes takes itself off every command.
    static void removeTargets(const QVPlayerExternalPlaybackHost* player);
};
