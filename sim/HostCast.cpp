/*
 * Sets up a simulated cast receiver and AirPlay devices for the host, and carries out the host's
 * `cast`, `airplay`, `lockscreen` and `remote` commands against the platform's shared singletons.
 * installCastReceiver sets the shared cast context that discovery() and sessions() dereference.
 * castReceiverStates checks for that context before using discovery, so the tree can be printed
 * without it. Each command handler calls its CommandDone once on every path: with an error line
 * when the command can't be carried out, else with nullopt after printing any output through
 * HostOutput.
 */
#include "sim/HostCast.h"

#include <map>
#include <vector>

#include <fmt/format.h>

#include "app/Controllers/Player/QVPlayerCastController.h"
#include "platform/cast/CastContext.h"
#include "platform/cast/CastDiscoveryManager.h"
#include "platform/cast/CastError.h"
#include "platform/cast/CastReceiver.h"
#include "platform/cast/CastSession.h"
#include "platform/cast/CastSessionManager.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/MPNowPlayingInfoCenter.h"
#include "platform/media/MPRemoteCommandCenter.h"
#include "sim/CommandText.h"
#include "sim/HostOutput.h"

namespace lumora::sim {

namespace {

// The `cast` command matches its whole argument, spaces included, so `cast Living Room TV` names
// this receiver.
constexpr const char* kReceiverName = "Living Room TV";

// The AirPlay devices in reach: a television and a speaker (sound only).
const std::vector<AVAudioSessionAirPlayDevice> kAirPlayDevices = {{"Bedroom TV", true},
                                                                  {"Kitchen Speaker", false}};

// Dereferenced without a check: callers rely on installCastReceiver having set the shared context
// first.
CastDiscoveryManager& discovery() {
    return *CastContext::sharedInstance().discoveryManager();
}

CastSessionManager& sessions() {
    return *CastContext::sharedInstance().sessionManager();
}

}  // namespace

void installCastReceiver(lumora::devserver::DevServer& server) {
    // The same receiver application ID is given to the receiver below.
    CastContext::setSharedInstanceWithOptions({QVPlayerCastController::kReceiverApplicationID});
    // Loopback on the embedded devserver's port, so the receiver plays what the devserver serves
    // under /media.
    const auto media =
        NSURL::URLWithString(fmt::format("https://127.0.0.1:{}/media", server.port()));
    discovery().addReceiver(CastReceiver::make({{"living-room-tv", kReceiverName},
                                                QVPlayerCastController::kReceiverApplicationID,
                                                *media,
                                                1}));
    // These join the shared audio session, where airPlayCommand lists them and connects them by
    // name.
    for (const auto& device : kAirPlayDevices) {
        AVAudioSession::sharedInstance().addAirPlayDevice(device);
    }
}

std::vector<std::string> castReceiverStates() {
    // Without a cast context there are no receivers to report, and discovery() must not be
    // reached.
    if (!CastContext::isSharedInstanceSet()) {
        return {};
    }
    std::vector<std::string> states;
    for (const auto& device : discovery().devices()) {
        // A device with no receiver is skipped, so it adds no state.
        if (const auto receiver = discovery().receiverForDevice(device.deviceID)) {
            states.push_back(receiver->describe());
        }
    }
    return states;
}

// Each state becomes "cast receiver: STATE" on its own line; no receivers give an empty string.
std::string describeCastReceivers() {
    std::string lines;
    for (const auto& state : castReceiverStates()) {
        lines += "cast receiver: " + state + "\n";
    }
    return lines;
}

namespace {

// The receiver in session, if any.
std::shared_ptr<CastReceiver> castingReceiver() {
    const auto& session = sessions().currentCastSession();
    // Null both when no session is current and when the session's device has no receiver.
    return session ? discovery().receiverForDevice(session->device().deviceID) : nullptr;
}

}  // namespace

void castCommand(HostSession&, const std::string& argument, CommandDone done) {
    // Keywords are tested before names, so a device named "off", "end" or "fail" can't be cast to.
    if (argument.empty()) {
        done("cast needs a device name, off, end or fail");
        return;
    }
    if (argument == "off" || argument == "end") {
        // "off" is the phone's side; "end" the television's: the viewer there stops the video and
        // its application ends the session.
        const auto receiver = castingReceiver();
        if (!receiver) {
            done("nothing is being cast");
            return;
        }
        if (argument == "off") {
            // The session manager ends the session from the sending side; "end" below acts from
            // the receiver instead, stopping playback before it ends the session without an error.
            sessions().endSession();
        } else {
            receiver->stop();
            receiver->endSession(std::nullopt);
        }
        done(std::nullopt);
        return;
    }
    if (argument == "fail") {
        // Every discovered device's receiver is armed to refuse its next session start with a
        // network error.
        for (const auto& device : discovery().devices()) {
            discovery()
                .receiverForDevice(device.deviceID)
                ->refuseNextSession(
                    CastErrorMake(CastErrorCodeNetworkError, "The receiver could not be reached."));
        }
        done(std::nullopt);
        return;
    }
    const auto receiver = discovery().receiverNamed(argument);
    if (!receiver) {
        done("no cast device named " + CommandText::quoted(argument));
        return;
    }
    // A false return is reported as a start already in progress.
    if (!sessions().startSessionWithDevice(receiver->device())) {
        done("a cast session is already starting");
        return;
    }
    done(std::nullopt);
}

void airPlayCommand(HostSession&, const std::string& argument, CommandDone done) {
    auto& audio = AVAudioSession::sharedInstance();
    if (argument.empty()) {
        // With no argument each device is listed, e.g. "airplay: Kitchen Speaker (sound only),
        // connected" when its name is the connected one.
        for (const auto& device : audio.airPlayDevices()) {
            HostOutput::print(fmt::format(
                "airplay: {} ({}){}\n", device.name, device.videoCapable ? "video" : "sound only",
                audio.airPlayDeviceName() == device.name ? ", connected" : ""));
        }
        done(std::nullopt);
        return;
    }
    if (argument == "off") {
        // "off" reports success whatever disconnectAirPlay finds.
        audio.disconnectAirPlay();
    } else if (!audio.connectAirPlayDeviceNamed(argument)) {
        done("no AirPlay device named " + CommandText::quoted(argument));
        return;
    }
    done(std::nullopt);
}

void lockScreenCommand(HostSession&, const std::string&, CommandDone done) {
    const auto& info = MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo;
    // The now-playing dictionary as one JSON line, or "nothing playing" when it is null.
    HostOutput::print(
        fmt::format("lockscreen: {}\n", info.is_null() ? "nothing playing" : info.dump()));
    auto& commands = MPRemoteCommandCenter::sharedCommandCenter();
    const auto state = [](const MPRemoteCommand& command) {
        return command.enabled ? "on" : "off";
    };
    HostOutput::print(
        fmt::format("lockscreen: play {}, pause {}, toggle {}, skip-forward {}, skip-back {}\n",
                    state(commands.playCommand), state(commands.pauseCommand),
                    state(commands.togglePlayPauseCommand), state(commands.skipForwardCommand),
                    state(commands.skipBackwardCommand)));
    done(std::nullopt);
}

void remoteCommand(HostSession&, const std::string& argument, CommandDone done) {
    auto& commands = MPRemoteCommandCenter::sharedCommandCenter();
    // Pointers into the shared command center, so trigger acts on the app's own handlers.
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
    // An unhandled trigger is still a successful command; only the printed line tells the two
    // apart.
    const bool handled = found->second->trigger();
    HostOutput::print(fmt::format("remote {}: {}\n", argument,
                                  handled ? "handled" : "not handled (the command is off)"));
    done(std::nullopt);
}

}  // namespace lumora::sim
