/*
 * Keeps the shared audio session's category, its current output route and the list of known
 * AirPlay devices. Connecting or disconnecting AirPlay replaces the route with a single output and
 * tells MPVolumeView of the wireless change. Devices are looked up by name, so
 * connectAirPlayDeviceNamed reaches only a device added earlier.
 */
#include "platform/media/AVAudioSession.h"

#include <algorithm>

#include "platform/foundation/SharedInstance.h"
#include "platform/media/MPVolumeView.h"

AVAudioSession& AVAudioSession::sharedInstance() {
    return *SharedInstance<AVAudioSession>::get();
}

bool AVAudioSession::setCategory(const std::string& category) {
    // Only ambient and playback are accepted. Any other category answers false and keeps the
    // current one.
    if (category != AVAudioSessionCategoryAmbient && category != AVAudioSessionCategoryPlayback) {
        return false;
    }
    category_ = category;
    return true;
}

void AVAudioSession::connectAirPlay(const std::string& name, bool videoCapable) {
    // Moving to another device, or to a different video capability, disconnects first, so
    // MPVolumeView hears false and then true. Reconnecting to the same device skips that and only
    // repeats the true notice.
    if (airPlay_ && (airPlayDeviceName() != name || airPlayVideo_ != videoCapable)) {
        disconnectAirPlay();
    }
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

void AVAudioSession::addAirPlayDevice(AVAudioSessionAirPlayDevice device) {
    // A device with the same name replaces the earlier one and moves to the end of the list.
    std::erase_if(devices_, [&](const auto& known) { return known.name == device.name; });
    devices_.push_back(std::move(device));
}

bool AVAudioSession::connectAirPlayDeviceNamed(const std::string& name) {
    const auto found = std::find_if(devices_.begin(), devices_.end(),
                                    [&](const auto& device) { return device.name == name; });
    if (found == devices_.end()) {
        return false;
    }
    connectAirPlay(found->name, found->videoCapable);
    return true;
}

std::optional<std::string> AVAudioSession::airPlayDeviceName() const {
    // The name is the first output's port name, and only while AirPlay is connected.
    if (!airPlay_ || route_.outputs.empty()) {
        return std::nullopt;
    }
    return route_.outputs.front().portName;
}
