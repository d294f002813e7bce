/*
 * Ties a periodic time observer to this object's life: added to the player on construction and
 * removed in the destructor, with copying deleted so one observer is never removed twice.
 */
#pragma once

#include <memory>

#include "platform/media/AVPlayer.h"

// A periodic time observer of one player, removed from it when the observation goes.
class QVPlayerTimeObservation {
  public:
    QVPlayerTimeObservation(const std::shared_ptr<AVPlayer>& player, CMTime interval,
                            AVPlayerTimeObserver::Block block)
        : player_(player),
          observer_(player->addPeriodicTimeObserverForInterval(interval, std::move(block))) {}
    ~QVPlayerTimeObservation() {
        // The player is held weakly, so this never keeps it alive; once it is gone, nothing is
        // removed.
        if (const auto player = player_.lock()) {
            player->removeTimeObserver(observer_);
        }
    }
    QVPlayerTimeObservation(const QVPlayerTimeObservation&) = delete;
    QVPlayerTimeObservation& operator=(const QVPlayerTimeObservation&) = delete;

  private:
    std::weak_ptr<AVPlayer> player_;
    std::shared_ptr<AVPlayerTimeObserver> observer_;
};
