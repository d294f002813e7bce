#include "sim/HostCast.h"

#include <map>

#include <fmt/format.h>

#include "app/Controllers/Player/QVPlayerCastController.h"
#include "platform/cast/CastContext.h"
#include "platform/cast/CastDiscoveryManager.h"
#include "platform/cast/CastReceiver.h"
#include "platform/cast/CastSessionManager.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/MPNowPlayingInfoCenter.h"
#include "platform/media/MPRemoteCommandCenter.h"
#include "sim/HostOutput.h"

namespace lumora::sim {

namespace {

constexpr const char* kReceiverName = "Living Room TV";

CastDiscoveryManager& discovery() {
    return *CastContext::sharedInstance().discoveryManager();
}

CastSessionManager& sessions() {
    return *CastContext::sharedInstance().sessionManager();
}

}  // namespace

void installCastReceiver(lumora::devserver::DevServer& server) {
    CastContext::setSharedInstanceWithOptions({QVPlayerCastController::kReceiverApplicationID});
    const auto media =
        NSURL::URLWithString(fmt::format("https://127.0.0.1:{}/media", server.port()));
    discovery().addReceiver(CastReceiver::make({{"living-room-tv", kReceiverName},
                                                QVPlayerCastController::kReceiverApplicationID,
                                                *media,
                                                1}));
}

std::string describeCastReceivers() {
    if (!CastContext::isSharedInstanceSet()) {
        return "";
    }
    std::string lines;
    for (const auto& device : discovery().devices()) {
        if (const auto receiver = discovery().receiverForDevice(device.deviceID)) {
            lines += "cast receiver: " + receiver->describe() + "\n";
        }
    }
    return lines;
}

void castCommand(HostSession&, const std::string& argument, CommandDone done) {
    if (argument.empty()) {
        done("cast needs a device name or off");
        return;
    }
    if (argument == "off") {
        if (!sessions().endSession()) {
            done("nothing is being cast");
            return;
        }
        done(std::nullopt);
        return;
    }
    const auto receiver = discovery().receiverNamed(argument);
    if (!receiver) {
        done("no cast device named \"" + argument + "\"");
        return;
    }
    if (!sessions().startSessionWithDevice(receiver->device())) {
        done("a cast session is already starting");
        return;
    }
    done(std::nullopt);
}

void airPlayCommand(HostSession&, const std::string& argument, CommandDone done) {
    if (argument.empty()) {
        done("airplay needs a device name or off");
        return;
    }
    auto& audio = AVAudioSession::sharedInstance();
    if (argument == "off") {
        audio.disconnectAirPlay();
    } else {
        audio.connectAirPlay(argument, true);
    }
    done(std::nullopt);
}

void lockScreenCommand(HostSession&, const std::string&, CommandDone done) {
    const auto& info = MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo;
    HostOutput::print(
        fmt::format("lockscreen: {}\n", info.is_null() ? "nothing playing" : info.dump()));
    auto& commands = MPRemoteCommandCenter::sharedCommandCenter();
    const auto state = [](const MPRemoteCommand& command) { return command.enabled ? "on" : "off"; };
    HostOutput::print(
        fmt::format("lockscreen: play {}, pause {}, toggle {}, skip-forward {}, skip-back {}\n",
                    state(commands.playCommand), state(commands.pauseCommand),
                    state(commands.togglePlayPauseCommand), state(commands.skipForwardCommand),
                    state(commands.skipBackwardCommand)));
    done(std::nullopt);
}

void remoteCommand(HostSession&, const std::string& argument, CommandDone done) {
    auto& commands = MPRemoteCommandCenter::sharedCommandCenter();
    const std::map<std::string, MPRemoteCommand*> byName = {
        {"play", &commands.playCommand},
        {"pause", &commands.pauseCommand},
        {"toggle", &commands.togglePlayPauseCommand},
        {"skip-forward", &commands.skipForwardCommand},
        {"skip-back", &commands.skipBackwardCommand}};
    const auto found = byName.find(argument);
    if (found == byName.end()) {
        done("remote takes play, pause, toggle, skip-forward or skip-back");
        return;
    }
    const bool handled = found->second->trigger();
    HostOutput::print(fmt::format("remote {}: {}\n", argument,
                                  handled ? "handled" : "not handled (the command is off)"));
    done(std::nullopt);
}

}  // namespace lumora::sim
