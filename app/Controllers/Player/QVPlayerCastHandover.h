#pragma once

#include <memory>
#include <string>

#include "app/Controllers/Player/QVPlayerCastDelegate.h"
#include "app/Controllers/Player/QVPlayerCastHost.h"

// The player's side of casting: it hands the video to the receiver when a session starts (the
// device's stream stops and the player becomes a remote control), follows what the receiver
// reports, and takes the video back at the receiver's position when the session ends.
class QVPlayerCastHandover : public QVPlayerCastDelegate {
  public:
    explicit QVPlayerCastHandover(std::weak_ptr<QVPlayerCastHost> player)
        : player_(std::move(player)) {}

    // The video plays on the receiver (the player's casting mode).
    bool isCasting() const { return casting_; }
    // A session that exists when playback starts takes the video, unless this player has just
    // taken the video back from it.
    bool shouldHandOverAtStart() const;
    const std::string& castClickthroughUrl() const { return castClickthroughUrl_; }

    void chromecastDidBecomeActive();
    void chromecastDidResignActive();
    void updateCastDeviceName();
    // Nib width while casting is allowed and a receiver is around, else 0.
    void updateCastButtonWidth();
    void castClickthroughAction();

    // QVPlayerCastDelegate
    void castPlayerControllerDidStartSession(QVPlayerCastController&,
                                             const std::shared_ptr<CastSession>&) override;
    void castPlayerControllerDidEndSession(QVPlayerCastController&,
                                           const std::shared_ptr<CastSession>&,
                                           const std::optional<NSError>&) override;
    void castPlayerControllerDidFailToStartSession(QVPlayerCastController&,
                                                   const NSError&) override;
    void castPlayerControllerDidUpdateDevice(QVPlayerCastController&, const CastDevice&) override;
    void castPlayerControllerDidUpdateMediaStatus(QVPlayerCastController&,
                                                  const CastMediaStatus&) override;
    void castPlayerControllerDidEnterAdSequence(QVPlayerCastController&,
                                                const std::shared_ptr<PLAdSequence>& pod) override;
    void castPlayerControllerDidEnterAd(QVPlayerCastController&, const std::shared_ptr<PLAd>& ad,
                                        const std::string& clickthroughUrl) override;
    void castPlayerControllerDidExitAdSequence(QVPlayerCastController&,
                                               const std::shared_ptr<PLAdSequence>& pod) override;
    void castPlayerControllerDidProgressTo(QVPlayerCastController&, double seconds) override;
    void castPlayerControllerVideoDidEnd(QVPlayerCastController&) override;
    void castPlayerControllerBecameReady(QVPlayerCastController&) override;
    void castPlayerControllerDidReceiveStatusUpdate(QVPlayerCastController&,
                                                    const QVPlayerCastStatusUpdate&) override;
    double castPlayerVideoSessionStartTime() override;

  private:
    std::weak_ptr<QVPlayerCastHost> player_;
    bool casting_ = false;
    bool handedBack_ = false;
    std::string castClickthroughUrl_;
};
