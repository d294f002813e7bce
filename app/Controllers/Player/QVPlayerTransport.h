#pragma once

#include <functional>

// What the player's controls act on. The player picks one when it builds a stream: the receiver
// while casting, the ad plugin for a stream with server-side adverts, else the device's player.
class QVPlayerTransport {
  public:
    virtual ~QVPlayerTransport() = default;

    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool canSeek() const = 0;
    // `completion` runs once for each seek: finished once the stream stands at `seconds` (a whole
    // second), not when a later seek overtook it or it could not be made.
    virtual void seekToTime(double seconds, std::function<void(bool finished)> completion) = 0;
    // Takes the stream to `seconds` the transport's own way; false where a plain seek does it.
    virtual bool resumeAtTime(double seconds) = 0;
};
