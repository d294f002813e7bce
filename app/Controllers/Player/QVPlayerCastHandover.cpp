/*
 * Runs the player's cast handover: controller callbacks arrive here and become calls on the player
 * host, which is held weakly, so every path first checks it still exists. casting_ gates every
 * receiver report, so reports before a handover or after the handback are dropped. handedBack_
 * keeps shouldHandOverAtStart from handing a just-returned video straight back, until the next
 * session start clears it. Session start leads to chromecastDidBecomeActive; session end and
 * failed start lead to chromecastDidResignActive. The receiver's click-through address is stored
 * from ad reports and opened only as an http or https address with a host.
 */
#include "app/Controllers/Player/QVPlayerCastHandover.h"

#include <cmath>

#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Player/QVPlayerNowPlaying.h"
#include "app/Helpers/QVTextFormatting.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSURL.h"
#include "platform/ui/UIApplication.h"
#include "shared/Models/QVVideoObject.h"

// All four must hold: not already casting, not just handed back, casting allowed, and a session
// present.
bool QVPlayerCastHandover::shouldHandOverAtStart() const {
    return !casting_ && !handedBack_ && QVPlayerCastController::canCast() &&
           QVPlayerCastController::hasActiveCastSession();
}

void QVPlayerCastHandover::chromecastDidBecomeActive() {
    const auto player = player_.lock();
    // With casting switched off no session takes the video: it keeps playing here.
    if (!player || casting_ || !QVPlayerCastController::canCast()) {
        // Repeated start reports while casting are no-ops, so a video is never handed over twice.
        return;
    }
    // AirPlay ends before the cast session takes the video.
    player->endAirPlay();
    // handedBack_ is cleared here and only set again by chromecastDidResignActive.
    casting_ = true;
    handedBack_ = false;
    player->setCurrentState(QVPlayerContentState::Content);
    const auto video = player->video();
    // An unknown duration is passed on as NaN.
    player->durationKnown(video->duration.value_or(NAN));
    // The receiver starts at the local watch position; the player's castOwner is recorded so only
    // this player can later clear the playback.
    QVPlayerCastController::createSessionWithVideo(video, player->watchPosition(),
                                                   player->castOwner());
    // A video that may not be cast is not loaded on the receiver: only the panel says so.
    if (video->castEnabled) {
        QVPlayerCastController::commencePlayback();
    }
    // The order here keeps the controls up, shows the device message and updates Now Playing
    // before the device's stream stops in handOverToReceiver.
    player->holdControls();
    updateCastDeviceName();
    QVPlayerNowPlaying::update(player);
    player->handOverToReceiver();
    // Set after the handover so the panel, now a remote control, shows why nothing plays on the
    // receiver.
    if (!video->castEnabled) {
        player->setErrorState(QVPlayerErrorState::CannotCast);
    }
}

void QVPlayerCastHandover::chromecastDidResignActive() {
    const auto player = player_.lock();
    // A failed start or a second end report finds casting_ false and leaves the player untouched.
    if (!player || !casting_) {
        return;
    }
    casting_ = false;
    handedBack_ = true;
    player->fadeOutControls();
    // The stop is reported with the receiver as the resume source, before the message and error
    // state are cleared.
    player->externalPlaybackDidStop(QVPlayerResume::Source::Receiver);
    player->setExternalPlaybackMessage(std::nullopt);
    player->setErrorState(QVPlayerErrorState::None);
    QVPlayerNowPlaying::clear();
    player->setClickthroughButtonHidden(true);
    // The local stream restarts last, after the casting UI is torn down.
    player->takeBackFromReceiver();
}

void QVPlayerCastHandover::updateCastDeviceName() {
    const auto player = player_.lock();
    if (!player) {
        return;
    }
    // Without a session the device has no name, so the localized default name is used instead.
    const auto name = QVPlayerCastController::castDeviceName().value_or(
        NSLocalizedString("QVPlayer.Chromecast.DefaultDeviceName"));
    player->setExternalPlaybackMessage(
        QVLocalizedFormat("QVPlayer.Chromecast.ActiveMessage", name));
}

void QVPlayerCastHandover::updateCastButtonWidth() {
    if (const auto player = player_.lock()) {
        // Offered only when casting is allowed and at least one device is known; with zero devices
        // the button is withdrawn.
        player->setCastButtonOffered(QVPlayerCastController::canCast() &&
                                     QVPlayerCastController::totalDevices() >= 1);
    }
}

// The receiver names the address: only a web page is opened.
void QVPlayerCastHandover::castClickthroughAction() {
    const auto url = NSURL::URLWithString(castClickthroughUrl_);
    // Rejects anything that does not parse, any scheme other than http or https, and an address
    // with no host; for example a mailto address is refused here.
    if (!url || (url->scheme() != "http" && url->scheme() != "https") || !url->host()) {
        // An empty address means no ad gave one, so it is dropped without a warning.
        if (!castClickthroughUrl_.empty()) {
            LOG_WARNING("cast: a click-through that is no web address is not opened: {}",
                        castClickthroughUrl_);
        }
        return;
    }
    UIApplication::sharedApplication().openURL(*url);
}

// MARK: QVPlayerCastDelegate

void QVPlayerCastHandover::castPlayerControllerDidStartSession(
    QVPlayerCastController&, const std::shared_ptr<CastSession>&) {
    chromecastDidBecomeActive();
}

void QVPlayerCastHandover::castPlayerControllerDidEndSession(QVPlayerCastController&,
                                                             const std::shared_ptr<CastSession>&,
                                                             const std::optional<NSError>&) {
    chromecastDidResignActive();
}

// A start that fails leaves a video playing here as it is; one handed over comes back.
void QVPlayerCastHandover::castPlayerControllerDidFailToStartSession(QVPlayerCastController&,
                                                                     const NSError&) {
    // Same path as an end; chromecastDidResignActive returns at once unless casting_ is set.
    chromecastDidResignActive();
}

void QVPlayerCastHandover::castPlayerControllerDidUpdateDevice(QVPlayerCastController&,
                                                               const CastDevice&) {
    // Outside casting no device message is shown, so a rename is ignored.
    if (casting_) {
        updateCastDeviceName();
    }
}

void QVPlayerCastHandover::castPlayerControllerDidUpdateMediaStatus(QVPlayerCastController&,
                                                                    const CastMediaStatus&) {
    if (const auto player = player_.lock(); player && casting_) {
        player->updatePlayPauseState();
    }
}

void QVPlayerCastHandover::castPlayerControllerDidEnterAdSequence(
    QVPlayerCastController&, const std::shared_ptr<PLAdSequence>& pod) {
    if (const auto player = player_.lock(); player && casting_) {
        player->adSequenceDidBegin(pod);
        player->setClickthroughButtonHidden(false);
    }
}

void QVPlayerCastHandover::castPlayerControllerDidEnterAd(QVPlayerCastController&,
                                                          const std::shared_ptr<PLAd>& ad,
                                                          const std::string& clickthroughUrl) {
    if (const auto player = player_.lock(); player && casting_) {
        // Stored before adDidBegin so the button already targets this ad's address.
        castClickthroughUrl_ = clickthroughUrl;
        player->adDidBegin(ad);
    }
}

void QVPlayerCastHandover::castPlayerControllerDidExitAdSequence(
    QVPlayerCastController&, const std::shared_ptr<PLAdSequence>& pod) {
    if (const auto player = player_.lock(); player && casting_) {
        player->adSequenceDidEnd(pod);
        player->setClickthroughButtonHidden(true);
    }
}

void QVPlayerCastHandover::castPlayerControllerDidProgressTo(QVPlayerCastController&,
                                                             double seconds) {
    const auto player = player_.lock();
    if (!player || !casting_) {
        return;
    }
    player->progressTo(seconds);
    // Progress means content is playing, so a state left at an ad is put back to Content and the
    // ad button is hidden.
    if (player->currentState() != QVPlayerContentState::Content) {
        player->setCurrentState(QVPlayerContentState::Content);
    }
    player->setClickthroughButtonHidden(true);
}

void QVPlayerCastHandover::castPlayerControllerVideoDidEnd(QVPlayerCastController&) {
    if (const auto player = player_.lock(); player && casting_) {
        player->videoDidEnd();
    }
}

// The receiver started where the load asked: nothing is left to resume.
void QVPlayerCastHandover::castPlayerControllerBecameReady(QVPlayerCastController&) {
    if (const auto player = player_.lock(); player && casting_) {
        player->forgetPendingResume();
    }
}

void QVPlayerCastHandover::castPlayerControllerDidReceiveStatusUpdate(
    QVPlayerCastController&, const QVPlayerCastStatusUpdate& update) {
    const auto player = player_.lock();
    if (!player || !casting_) {
        return;
    }
    // A Progress update must carry currentTime, since it is read without a check.
    switch (update.kind) {
        case QVCastStatusUpdateKind::Complete:
            player->exitFullscreenAction();
            break;
        case QVCastStatusUpdateKind::Progress:
            player->progressTo(*update.currentTime);
            break;
        case QVCastStatusUpdateKind::Ad:
            player->showReceiverAd(update.adSequence, update.ad);
            // Replaced even when empty; castClickthroughAction then opens nothing.
            castClickthroughUrl_ = update.clickthroughUrl;
            player->setClickthroughButtonHidden(false);
            break;
    }
}

double QVPlayerCastHandover::castPlayerVideoSessionStartTime() {
    // The player's current session: it begins again when the app comes back to the foreground.
    const auto player = player_.lock();
    // 0 when the player is gone.
    return player ? player->videoSessionStartTime() : 0;
}
