#pragma once

#include <memory>

#include "app/Controllers/Player/QVPlayerExternalPlaybackHost.h"

class AVPlayer;

// The player as its AirPlay monitor sees it.
class QVPlayerAirPlayHost : public virtual QVPlayerExternalPlaybackHost {
  public:
    virtual bool wirelessRouteActive() const = 0;
    virtual const std::shared_ptr<AVPlayer>& currentPlayer() const = 0;
    // AirPlay takes the video from the receiver: the cast session ends.
    virtual void stopCasting() = 0;

  protected:
    ~QVPlayerAirPlayHost() = default;
};
