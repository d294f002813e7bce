/*
 * Forwards each transport action to the AVPlayer the owner holds at that moment, which is read
 * afresh on every call.
 */
#include "app/Controllers/Player/QVPlayerDeviceTransport.h"

bool QVPlayerDeviceTransport::isPlaying() const {
    return player_ && player_->rate() != 0;
}

void QVPlayerDeviceTransport::play() {
    if (player_) {
        player_->play();
    }
}

void QVPlayerDeviceTransport::pause() {
    if (player_) {
        player_->pause();
    }
}

bool QVPlayerDeviceTransport::canSeek() const {
    return player_ && player_->status() == AVPlayerStatus::ReadyToPlay;
}

void QVPlayerDeviceTransport::seekToTime(double seconds, std::function<void(bool)> completion) {
    // Without a player the completion still runs and reports the seek as unfinished, so the
    // caller's seek always ends.
    if (!player_) {
        completion(false);
        return;
    }
    player_->seekToTime(CMTime::makeWithSeconds(seconds), std::move(completion));
}
