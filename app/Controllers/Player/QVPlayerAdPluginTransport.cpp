#include "app/Controllers/Player/QVPlayerAdPluginTransport.h"

#include <cmath>

void QVPlayerAdPluginTransport::play() {
    if (controller_) {
        controller_->play();
    } else {
        QVPlayerDeviceTransport::play();
    }
}

void QVPlayerAdPluginTransport::pause() {
    if (controller_) {
        controller_->pause();
    } else {
        QVPlayerDeviceTransport::pause();
    }
}

// The plugin says when a seek may go; without it nothing seeks.
bool QVPlayerAdPluginTransport::canSeek() const {
    return controller_ && controller_->pluginCanSeekNow();
}

void QVPlayerAdPluginTransport::seekToTime(double seconds, std::function<void(bool)> completion) {
    if (!controller_) {
        QVPlayerDeviceTransport::seekToTime(seconds, std::move(completion));
        return;
    }
    controller_->pluginSeekToTime(seconds, std::move(completion));
}

// The plugin's resume ends in a resume event, not in a seek completion.
bool QVPlayerAdPluginTransport::resumeAtTime(double seconds) {
    if (!controller_) {
        return false;
    }
    controller_->resumeVideoAtTime(std::trunc(seconds), true);
    return true;
}
