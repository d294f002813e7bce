#include "app/Controllers/Player/QVPlayerCastHandover.h"

#include "app/Controllers/Player/QVPlayerAirPlayMonitor.h"
#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Player/QVPlayerNowPlaying.h"
#include "app/Controllers/Player/QVPlayerViewController.h"
#include "app/Helpers/QVTextFormatting.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSURL.h"
#include "platform/ui/UIApplication.h"

bool QVPlayerCastHandover::shouldHandOverAtStart() const {
    return !casting_ && !handedBack_ && QVPlayerCastController::canCast() &&
           QVPlayerCastController::hasActiveCastSession();
}

void QVPlayerCastHandover::chromecastDidBecomeActive() {
    const auto player = player_.lock();
    // With casting switched off no session takes the video: it keeps playing here.
    if (!player || casting_ || !QVPlayerCastController::canCast()) {
        return;
    }
    player->airPlay_->airPlayDidResignActive();
    casting_ = true;
    handedBack_ = false;
    player->setCurrentState(QVPlayerContentState::Content);
    player->_durationKnown(player->video()->duration.value_or(NAN));
    const auto& video = player->video();
    QVPlayerCastController::createSessionWithVideo(video, player->_userWatchPosition(),
                                                   player.get());
    // A video that may not be cast is not loaded on the receiver: only the panel says so.
    if (video->castEnabled) {
        QVPlayerCastController::commencePlayback();
    }
    player->controlsFadeOut_.cancel();
    player->fadeInControls();
    updateCastDeviceName();
    QVPlayerNowPlaying::update(player);
    player->_tearDownPlayerRecordingPlaystate(false);
    player->bufferingDidEnd();
    if (!video->castEnabled) {
        player->setErrorState(QVPlayerErrorState::CannotCast);
        _setPlaybackControlsHidden(true);
    }
}

void QVPlayerCastHandover::chromecastDidResignActive() {
    const auto player = player_.lock();
    if (!player || !casting_) {
        return;
    }
    casting_ = false;
    handedBack_ = true;
    player->fadeOutControls();
    player->externalPlaybackStoppedPosition_ = player->_userWatchPosition();
    player->_setExternalPlaybackMessage(std::nullopt);
    player->setErrorState(QVPlayerErrorState::None);
    _setPlaybackControlsHidden(false);
    QVPlayerNowPlaying::clear();
    _setClickthroughButtonHidden(true);
    player->currentAdSequence_.reset();
    // A pod on the receiver counts as a pre-roll, whose end may never come here.
    player->suppressPlaystateUpdates_ = false;
    player->_clearAdCount();
    player->initialisePlayer();
}

void QVPlayerCastHandover::updateCastDeviceName() {
    const auto player = player_.lock();
    if (!player) {
        return;
    }
    const auto name = QVPlayerCastController::castDeviceName().value_or(
        NSLocalizedString("QVPlayer.Chromecast.DefaultDeviceName"));
    player->_setExternalPlaybackMessage(
        QVLocalizedFormat("QVPlayer.Chromecast.ActiveMessage", name));
}

void QVPlayerCastHandover::updateCastButtonWidth() {
    if (const auto player = player_.lock()) {
        const bool offered =
            QVPlayerCastController::canCast() && QVPlayerCastController::totalDevices() >= 1;
        player->castButtonWidth_ = offered ? player->originalCastButtonWidth_ : 0;
        player->_layoutTrailingButtons();
    }
}

// The receiver names the address: only a web page is opened.
void QVPlayerCastHandover::castClickthroughAction() {
    const auto url = NSURL::URLWithString(castClickthroughUrl_);
    if (!url || (url->scheme() != "http" && url->scheme() != "https") || !url->host()) {
        if (!castClickthroughUrl_.empty()) {
            LOG_WARNING("cast: a click-through that is no web address is not opened: {}",
                        castClickthroughUrl_);
        }
        return;
    }
    UIApplication::sharedApplication().openURL(*url);
}

// A video that may not be cast plays nowhere: close, AirPlay and the cast button (to stop
// casting and watch here) are all that is left.
void QVPlayerCastHandover::_setPlaybackControlsHidden(bool hidden) {
    const auto player = player_.lock();
    if (!player) {
        return;
    }
    player->playPauseButton->setHidden(hidden);
    if (hidden) {
        for (const auto& view : std::vector<std::shared_ptr<UIView>>{
                 player->rewindButton, player->fastForwardButton, player->progressSlider,
                 player->elapsedTimeLabel, player->durationLabel}) {
            view->setHidden(true);
        }
    } else {
        player->setCurrentState(player->currentState());
    }
}

void QVPlayerCastHandover::_setClickthroughButtonHidden(bool hidden) {
    if (const auto player = player_.lock(); player && player->castClickthroughButton) {
        player->castClickthroughButton->setHidden(hidden);
    }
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
    chromecastDidResignActive();
}

void QVPlayerCastHandover::castPlayerControllerDidUpdateDevice(QVPlayerCastController&,
                                                               const CastDevice&) {
    if (casting_) {
        updateCastDeviceName();
    }
}

void QVPlayerCastHandover::castPlayerControllerDidUpdateMediaStatus(QVPlayerCastController&,
                                                                    const CastMediaStatus&) {
    if (const auto player = player_.lock(); player && casting_) {
        player->_updatePlayPauseState();
    }
}

void QVPlayerCastHandover::castPlayerControllerDidEnterAdSequence(
    QVPlayerCastController&, const std::shared_ptr<PLAdSequence>& pod) {
    if (const auto player = player_.lock(); player && casting_) {
        player->_adSequenceDidBegin(pod);
        _setClickthroughButtonHidden(false);
    }
}

void QVPlayerCastHandover::castPlayerControllerDidEnterAd(QVPlayerCastController&,
                                                          const std::shared_ptr<PLAd>& ad,
                                                          const std::string& clickthroughUrl) {
    if (const auto player = player_.lock(); player && casting_) {
        castClickthroughUrl_ = clickthroughUrl;
        player->_adDidBegin(ad);
    }
}

void QVPlayerCastHandover::castPlayerControllerDidExitAdSequence(
    QVPlayerCastController&, const std::shared_ptr<PLAdSequence>& pod) {
    if (const auto player = player_.lock(); player && casting_) {
        player->_adSequenceDidEnd(pod);
        _setClickthroughButtonHidden(true);
    }
}

void QVPlayerCastHandover::castPlayerControllerDidProgressTo(QVPlayerCastController&,
                                                             double seconds) {
    const auto player = player_.lock();
    if (!player || !casting_) {
        return;
    }
    player->_progress(seconds);
    if (player->currentState() != QVPlayerContentState::Content) {
        player->setCurrentState(QVPlayerContentState::Content);
    }
    _setClickthroughButtonHidden(true);
}

void QVPlayerCastHandover::castPlayerControllerVideoDidEnd(QVPlayerCastController&) {
    if (const auto player = player_.lock(); player && casting_) {
        player->videoDidEnd();
    }
}

// The receiver started where the load asked: nothing is left to resume.
void QVPlayerCastHandover::castPlayerControllerBecameReady(QVPlayerCastController&) {
    if (const auto player = player_.lock(); player && casting_) {
        player->resumeTime_ = -1;
        player->externalPlaybackStoppedPosition_ = -1;
    }
}

void QVPlayerCastHandover::castPlayerControllerDidReceiveStatusUpdate(
    QVPlayerCastController&, const QVPlayerCastStatusUpdate& update) {
    const auto player = player_.lock();
    if (!player || !casting_) {
        return;
    }
    switch (update.kind) {
        case QVCastStatusUpdateKindComplete:
            player->exitFullscreenAction();
            break;
        case QVCastStatusUpdateKindProgress:
            player->_progress(*update.currentTime);
            break;
        case QVCastStatusUpdateKindAd:
            player->currentAdSequence_ = update.adSequence;
            player->setCurrentState(QVPlayerContentState::Ad);
            player->_clearAdCount();
            if (update.ad && update.adSequence) {
                if (const auto index = update.adSequence->indexOfAd(update.ad.get())) {
                    player->_setAdCount(*index + 1);
                }
            }
            castClickthroughUrl_ = update.clickthroughUrl;
            _setClickthroughButtonHidden(false);
            break;
    }
}

double QVPlayerCastHandover::castPlayerVideoSessionStartTime() {
    // The player's current session: it begins again when the app comes back to the foreground.
    const auto player = player_.lock();
    return player ? player->castPlayerVideoSessionStartTime() : 0;
}
