#include "platform/media/AVAudioSession.h"

#include "platform/foundation/SharedInstance.h"
#include "platform/media/MPVolumeView.h"

AVAudioSession& AVAudioSession::sharedInstance() {
    return *SharedInstance<AVAudioSession>::get();
}

bool AVAudioSession::setCategory(const std::string& category) {
    if (category != AVAudioSessionCategoryAmbient && category != AVAudioSessionCategoryPlayback) {
        return false;
    }
    category_ = category;
    return true;
}

void AVAudioSession::connectAirPlay(const std::string& name, bool videoCapable) {
    route_.outputs = {{AVAudioSessionPortAirPlay, name}};
    airPlay_ = true;
    airPlayVideo_ = videoCapable;
    MPVolumeView::_wirelessRouteDidChange(true);
}

void AVAudioSession::disconnectAirPlay() {
    if (!airPlay_) {
        return;
    }
    route_.outputs = {{AVAudioSessionPortBuiltInSpeaker, "Speaker"}};
    airPlay_ = false;
    airPlayVideo_ = false;
    MPVolumeView::_wirelessRouteDidChange(false);
}
