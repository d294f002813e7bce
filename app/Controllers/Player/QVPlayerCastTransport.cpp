#include "app/Controllers/Player/QVPlayerCastTransport.h"

#include "app/Controllers/Player/QVPlayerCastController.h"

bool QVPlayerCastTransport::isPlaying() const {
    return QVPlayerCastController::isPlaying();
}

void QVPlayerCastTransport::play() {
    QVPlayerCastController::play();
}

void QVPlayerCastTransport::pause() {
    QVPlayerCastController::pause();
}

bool QVPlayerCastTransport::canSeek() const {
    return QVPlayerCastController::isReady();
}

// A seek that cannot be sent leaves the receiver where it is; its next report says so.
void QVPlayerCastTransport::seekToTime(double seconds, std::function<void(bool)> completion) {
    completion(!QVPlayerCastController::seekToTime(seconds));
}

bool QVPlayerCastTransport::resumeAtTime(double seconds) {
    (void)QVPlayerCastController::seekToTime(seconds);
    return true;
}
