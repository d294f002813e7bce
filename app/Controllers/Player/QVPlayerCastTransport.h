#pragma once

#include "app/Controllers/Player/QVPlayerTransport.h"

// The cast receiver: the player is its remote control. A seek is only sent, so it counts as done
// at once; the receiver's progress reports show where it went.
class QVPlayerCastTransport : public QVPlayerTransport {
  public:
    bool isPlaying() const override;
    void play() override;
    void pause() override;
    bool canSeek() const override;
    void seekToTime(double seconds, std::function<void(bool)> completion) override;
    bool resumeAtTime(double seconds) override;
};
