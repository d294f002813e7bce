/*
 * Tracks AirPlay for the player it reports to, through the host interface. A route change counts
 * as AirPlay starting only when the route carries video, and as stopping whenever no wireless
 * route is active. A start ends any cast session, and once per session it stamps the time, sends
 * the start event and holds the controls. It then shows the receiver's name and updates the lock
 * screen. A stop releases the controls, asks for a resume and sends the session length.
 */
#include "app/Controllers/Player/QVPlayerAirPlayMonitor.h"

#include <fmt/format.h>

#include "app/Controllers/Player/QVPlayerNowPlaying.h"
#include "app/Helpers/QVTextFormatting.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSBundle.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayer.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

namespace {

// Returns the name of the first AirPlay output on the current audio route, or none when sound is
// not going over AirPlay.
std::optional<std::string> airPlayOutputName() {
    for (const auto& output : AVAudioSession::sharedInstance().currentRoute().outputs) {
        if (output.portType == AVAudioSessionPortAirPlay) {
            return output.portName;
        }
    }
    return std::nullopt;
}

}  // namespace

void QVPlayerAirPlayMonitor::activeWirelessRouteChanged() {
    const auto player = player_.lock();
    if (!player) {
        return;
    }
    // An active route that carries audio only changes nothing.
    if (!player->wirelessRouteActive()) {
        airPlayDidResignActive();
    } else if (isAirplayAudioAndVideo()) {
        airPlayDidBecomeActive();
    }
}

bool QVPlayerAirPlayMonitor::isAirplayAudioAndVideo() const {
    const auto player = player_.lock();
    if (!player || !airPlayOutputName()) {
        return false;
    }
    // Casting tore the device's player down: the route counts when it would carry the picture
    // of the player that taking over rebuilds.
    if (player->isCasting()) {
        return AVAudioSession::sharedInstance().isAirPlayVideoActive();
    }
    return player->currentPlayer() && player->currentPlayer()->externalPlaybackActive();
}

void QVPlayerAirPlayMonitor::airPlayDidBecomeActive() {
    const auto player = player_.lock();
    if (!player) {
        return;
    }
    if (player->isCasting()) {
        player->stopCasting();
    }
    // Repeated route changes while active only refresh the message; the start time and start event
    // are set once per session.
    if (!airPlayStartTime_) {
        airPlayStartTime_ = Clock::current().now();
        QVAnalyticsHelper::sendAction(QVAnalyticsAction::AirplayStart, nlohmann::json::object());
        player->holdControls();
        airPlayActive_ = true;
    }
    player->setExternalPlaybackMessage(QVLocalizedFormat(
        "QVPlayer.AirPlay.ActiveMessage",
        airPlayOutputName().value_or(NSLocalizedString("QVPlayer.AirPlay.DefaultDeviceName"))));
    QVPlayerNowPlaying::update(player);
}

void QVPlayerAirPlayMonitor::airPlayDidResignActive() {
    const auto player = player_.lock();
    if (!player) {
        return;
    }
    if (airPlayActive_) {
        airPlayActive_ = false;
        player->fadeOutControls();
        // The stream played on meanwhile: a restart resumes here, at its next ready only.
        player->externalPlaybackDidStop(QVPlayerResume::Source::AirPlay);
    }
    recordAirplayStoppedAnalytics();
    // While casting, the message and the lock screen tell of the cast.
    if (!player->isCasting()) {
        player->setExternalPlaybackMessage(std::nullopt);
        QVPlayerNowPlaying::clear();
    }
}

void QVPlayerAirPlayMonitor::recordAirplayStoppedAnalytics() {
    const auto player = player_.lock();
    // The start time is cleared before anything else, so a second stop finds none and sends
    // nothing.
    const auto started = std::exchange(airPlayStartTime_, std::nullopt);
    if (!player || !started) {
        return;
    }
    // Rounded to one decimal place through formatting; for example, 83.46 seconds is sent as 83.5.
    const double seconds = Clock::current().now() - *started;
    QVAnalyticsHelper::sendAction(
        QVAnalyticsAction::AirplayStop,
        QVAnalyticsHelper::populateParameters(
            {{"airplay-duration", std::stod(fmt::format("{:.1f}", seconds))}},
            QVAnalyticsAction::AirplayStop, player->video(), player->watchPosition(), false));
}
