#pragma once

#include <memory>

#include "app/Controllers/Player/QVPlayerTransport.h"
#include "platform/media/AVPlayer.h"

// The device's own player. It follows whatever player the owner holds now: none before a stream
// is built and after it is torn down, when every action does nothing.
class QVPlayerDeviceTransport : public QVPlayerTransport {
  public:
    // `player` outlives the transport (a member of its owner).
    explicit QVPlayerDeviceTransport(const std::shared_ptr<AVPlayer>& player) : player_(player) {}

    bool isPlaying() const override;
    void play() override;
    void pause() override;
    bool canSeek() const override;
    void seekToTime(double seconds, std::function<void(bool)> completion) override;
    bool resumeAtTime(double) override { return false; }

  protected:
    const std::shared_ptr<AVPlayer>& player() const { return player_; }

  private:
    const std::shared_ptr<AVPlayer>& player_;
};
