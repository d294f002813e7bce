#pragma once

#include <memory>
#include <optional>

#include "app/Controllers/Player/QVPlayerAirPlayHost.h"

// The player's side of AirPlay: the system player keeps playing and only its picture moves to
// the AirPlay device. It notices the route, keeps the controls up with a message naming the
// device, reports each use once, and sets the lock screen meanwhile.
class QVPlayerAirPlayMonitor {
  public:
    explicit QVPlayerAirPlayMonitor(std::weak_ptr<QVPlayerAirPlayHost> player)
        : player_(std::move(player)) {}

    bool airPlayActive() const { return airPlayActive_; }
    const std::optional<double>& airPlayStartTime() const { return airPlayStartTime_; }

    // On every route change and whenever a stream session is established.
    void activeWirelessRouteChanged();
    // An AirPlay output AND the player's picture going out over it (a speaker is sound only).
    bool isAirplayAudioAndVideo() const;
    void airPlayDidBecomeActive();
    void airPlayDidResignActive();
    // Once per use: the stop with how long it lasted.
    void recordAirplayStoppedAnalytics();

  private:
    std::weak_ptr<QVPlayerAirPlayHost> player_;
    bool airPlayActive_ = false;
    std::optional<double> airPlayStartTime_;
};
