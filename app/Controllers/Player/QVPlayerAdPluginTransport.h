#pragma once

#include <memory>

#include "app/Controllers/Player/QVPlayerDeviceTransport.h"
#include "platform/playerlibrary/PLPlaybackController.h"

// A stream with server-side adverts: the ad plugin plays, pauses and seeks, so that it can keep
// the viewer from skipping a pod; whether it plays is the device's player's rate. Once the
// owner has let the plugin go (a torn-down stream), the device's player is all there is.
class QVPlayerAdPluginTransport : public QVPlayerDeviceTransport {
  public:
    // Both outlive the transport (members of its owner).
    QVPlayerAdPluginTransport(const std::shared_ptr<PLPlaybackController>& controller,
                              const std::shared_ptr<AVPlayer>& player)
        : QVPlayerDeviceTransport(player), controller_(controller) {}

    void play() override;
    void pause() override;
    bool canSeek() const override;
    void seekToTime(double seconds, std::function<void(bool)> completion) override;
    bool resumeAtTime(double seconds) override;

  private:
    const std::shared_ptr<PLPlaybackController>& controller_;
};
