#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Player/QVPlayerResume.h"

class QVVideoObject;

// What the player offers the helpers that follow the video onto another device (cast, AirPlay)
// and the lock screen's commands meanwhile.
class QVPlayerExternalPlaybackHost {
  public:
    virtual std::shared_ptr<QVVideoObject> video() const = 0;
    // The position a report would carry now.
    virtual double watchPosition() const = 0;
    virtual bool isCasting() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;

    // The controls show and stay while the video plays elsewhere.
    virtual void holdControls() = 0;
    virtual void fadeOutControls() = 0;
    // The message naming the device the video plays on; none clears it.
    virtual void setExternalPlaybackMessage(const std::optional<std::string>& message) = 0;
    // Playback elsewhere ended: the stream built next resumes at the watch position.
    virtual void externalPlaybackDidStop(QVPlayerResume::Source source) = 0;

  protected:
    ~QVPlayerExternalPlaybackHost() = default;
};
