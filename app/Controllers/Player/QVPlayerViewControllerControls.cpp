/*
 * Drives the player's on-screen controls. `_setUpControls` sizes the nib controls from the style
 * table, wires them to the action methods, and puts them in the advert, no-error, hidden starting
 * state. `setCurrentState` and `setErrorState` store their state and then recompute which controls
 * act, which show and what the error panel says. Visibility changes always go through
 * `_setControlsVisible`, which fades the controls, hides the status bar with them and moves the ad
 * overlay clear of the bar. A delayed fade-out held in `controlsFadeOut_` is scheduled, cancelled
 * or rescheduled by taps, slider touches and `holdControls`. The start-up ring is built on demand,
 * sits beneath the buffering spinner and is dropped on removal.
 */
#include <cmath>

#include "app/Controllers/Player/QVPlayerViewController.h"
#include "app/Helpers/QVDisplayHelper.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/UIImage.h"

namespace {

constexpr QVTextStyle kTimeTextStyle = QVTextStyle::SmallCentred;
constexpr QVTextStyle kErrorTextStyle = QVTextStyle::Message;

// Example: a format "Ad %ld of %ld" with position 2 and count 3 gives "Ad 2 of 3"; any placeholder
// beyond the second is left as literal text.
std::string formatAdCount(const std::string& format, std::size_t position, std::size_t count) {
    // The localised format holds two "%ld" in order: the position, then the count.
    std::string text = format;
    for (const auto number : {position, count}) {
        const auto at = text.find("%ld");
        if (at == std::string::npos) {
            break;
        }
        // 3 is the length of "%ld".
        text.replace(at, 3, std::to_string(number));
    }
    return text;
}

}  // namespace

// The nib's controls made ready: the style table's measures, targets, colours and images, the
// error panel in place, and every control in the state a video starts in.
void QVPlayerViewController::_setUpControls() {
    bottomBarLeadingConstraint->setConstant(QVStyleHelper::playerControlsLeadingIndent());
    closeButtonWidthConstraint->setConstant(QVStyleHelper::playerControlsCloseButtonWidth());
    // Controls start hidden, which also marks the status bar as hidden.
    _setControlsVisible(false);

    const auto self = sharedAs<QVPlayerViewController>();
    playPauseButton->addTarget(self, &QVPlayerViewController::playPauseAction,
                               UIControlEventTouchUpInside);
    rewindButton->addTarget(self, &QVPlayerViewController::rewindAction,
                            UIControlEventTouchUpInside);
    fastForwardButton->addTarget(self, &QVPlayerViewController::fastForwardAction,
                                 UIControlEventTouchUpInside);
    exitFullscreenButton->addTarget(self, &QVPlayerViewController::exitFullscreenAction,
                                    UIControlEventTouchUpInside);
    progressSlider->addTarget(self, &QVPlayerViewController::sliderDraggedAction,
                              UIControlEventValueChanged);
    // Begins in the advert state: the slider is disabled and only Play remains among the transport
    // controls until content is reported.
    setCurrentState(QVPlayerContentState::Ad);
    progressSlider->continuous = true;
    progressSlider->setThumbImage(UIImage::imageNamed("ic_circle_scrubber"), UIControlStateNormal);

    // The advert count starts empty until `_setAdCount` numbers an ad.
    _clearAdCount();
    bottomContainerBar->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    adPlaybackStatusBarUnderlayView->setBackgroundColor(
        QVStyleHelper::playerAdBannerOverlayColor());

    // Under the bar and under the message naming where the video plays, which stays readable.
    const auto root = view();
    errorView->setFrame(root->bounds());
    root->insertSubviewBelow(errorView, externalPlaybackLabel.get());
    // Hides the panel and, if the label exists, places the external playback label.
    setErrorState(QVPlayerErrorState::None);
    _setElapsedTime(0);

    playPauseButton->setImage(UIImage::imageNamed("btn_pause"), UIControlStateSelected);
    root->setClipsToBounds(true);
    // Tick positions depend on the video's duration, so they are drawn once the slider is set up.
    _renderCuePoints();
}

std::string QVPlayerViewController::_timeText(double seconds) const {
    return QVDisplayHelper::sharedInstance().secondsToTimeString(seconds);
}

// The state is stored first because every helper below reads `currentState_`.
void QVPlayerViewController::setCurrentState(QVPlayerContentState state) {
    currentState_ = state;
    const bool ad = state == QVPlayerContentState::Ad;
    _updateSliderEnabled();
    _updateTransportControls();
    adCountLabel->setHidden(!ad);
    adPlaybackStatusBarUnderlayView->setHidden(!ad);
    // The status bar's appearance depends on the advert state, so it is asked to update here.
    setNeedsStatusBarAppearanceUpdate();
    updatePlayPauseState();
}

// A seek runs, an advert plays or a panel covers the video: the slider does nothing meanwhile.
void QVPlayerViewController::_updateSliderEnabled() {
    progressSlider->setEnabled(currentState_ == QVPlayerContentState::Content &&
                               errorState_ == QVPlayerErrorState::None && !seekInProgress());
}

// Under the playback panel, or for a video that may not be cast, the controls that act on the
// video do nothing: they go, and close, AirPlay and the cast button (to stop casting and watch
// here) are all that is left. During an advert only Play stays.
void QVPlayerViewController::_updateTransportControls() {
    const bool panel = errorState_ == QVPlayerErrorState::Playback ||
                       errorState_ == QVPlayerErrorState::CannotCast;
    const bool ad = currentState_ == QVPlayerContentState::Ad;
    // Play/pause is hidden only under a panel and stays during adverts.
    playPauseButton->setHidden(panel);
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{
             rewindButton, fastForwardButton, progressSlider, elapsedTimeLabel, durationLabel}) {
        view->setHidden(panel || ad);
    }
}

void QVPlayerViewController::setErrorState(QVPlayerErrorState state) {
    errorState_ = state;
    _updateSliderEnabled();
    _updateTransportControls();
    // The label may not exist yet, so it is placed only when present.
    if (externalPlaybackLabel) {
        _placeExternalPlaybackLabel();
    }
    // Returns before touching the panel's contents, so the previous message and icon stay in place
    // under the hidden panel.
    if (state == QVPlayerErrorState::None) {
        errorView->setHidden(true);
        return;
    }
    struct Panel {
        const char* message;
        const char* icon;
        float iconAlpha;
    };
    // Any state other than Geoblocked or Playback, in practice CannotCast, gets the third panel;
    // only the geoblock icon is dimmed, to 0.6.
    const Panel panel = state == QVPlayerErrorState::Geoblocked
                            ? Panel{"QVPlayer.Exception.Geoblocked", "ic_geoblocked", 0.6f}
                        : state == QVPlayerErrorState::Playback
                            ? Panel{"QVPlayer.Exception.Playback", "ic_playback_error", 1}
                            : Panel{"QVPlayer.Exception.CannotCast", "ic_player_exclamation", 1};
    errorMessageLabel->setAttributedText(
        QVStyleHelper::applyTextStyle(kErrorTextStyle, NSLocalizedString(panel.message)));
    errorIconView->setImage(UIImage::imageNamed(panel.icon));
    errorIconView->setAlpha(panel.iconAlpha);
    // Alpha is reset each time so a panel shown again is fully opaque whatever alpha it was left
    // at.
    errorView->setAlpha(1);
    errorView->setHidden(false);
    // A playback error shows the status bar over the panel whatever the controls' visibility.
    if (state == QVPlayerErrorState::Playback) {
        hidesStatusBar_ = false;
        setNeedsStatusBarAppearanceUpdate();
    }
}

void QVPlayerViewController::_setControlsVisible(bool visible) {
    // The status bar flag changes at once, while the controls themselves fade over
    // `kFadeDuration`.
    hidesStatusBar_ = !visible;
    setNeedsStatusBarAppearanceUpdate();
    UIView::animate(kFadeDuration, [this, visible] {
        videoControlsView->setAlpha(visible ? 1 : 0);
        bottomContainerBar->setAlpha(visible ? 1 : 0);
        // The overlay's move runs inside the same animation, so the ad band slides in step with
        // the bar.
        _placeAdOverlay(visible);
    });
}

// The ad plugin keeps its band at the bottom of its view: while the controls show, the view
// ends where the bar begins, so the band moves up over the bar instead of under it.
void QVPlayerViewController::_placeAdOverlay(bool controlsVisible) {
    const auto bounds = view()->bounds();
    // Example: a view 768 high with a 60-high bar gives an overlay 708 high while the controls
    // show, and the full 768 while they are hidden.
    const CGFloat bar = controlsVisible ? bottomContainerBar->bounds().size.height : 0;
    adControlsOverlayView->setFrame({0, 0, bounds.size.width, bounds.size.height - bar});
}

void QVPlayerViewController::suspendControls() {
    // After these are hidden, fading in leaves only the bottom bar visible, and no fade-out is
    // scheduled, so it stays.
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{
             videoControlsView, adCountLabel, airplayContainerView, castButtonView}) {
        view->setHidden(true);
    }
    fadeInControls();
}

void QVPlayerViewController::fadeInControls() {
    _setControlsVisible(true);
}

void QVPlayerViewController::holdControls() {
    // The cancel comes first so that a fade-out already scheduled cannot hide the controls right
    // after they are shown.
    controlsFadeOut_.cancel();
    fadeInControls();
}

void QVPlayerViewController::fadeOutControls() {
    // Keeps the controls visible while external playback asks for them.
    if (_externalPlaybackKeepsControls()) {
        return;
    }
    _setControlsVisible(false);
}

void QVPlayerViewController::_scheduleControlFadeOut() {
    const std::weak_ptr<QVPlayerViewController> weak = sharedAs<QVPlayerViewController>();
    // Held through a weak pointer, so if the controller is gone when the delay ends, nothing runs.
    controlsFadeOut_ = RunLoop::main().performAfterDelay(
        kControlsFadeDelay,
        weakly(weak, [](QVPlayerViewController& self) { self.fadeOutControls(); }),
        "QVPlayer.controlsFadeOut");
}

void QVPlayerViewController::playerTappedAction() {
    // Any alpha other than exactly 1, including a bar partway through a fade, counts as hidden.
    if (bottomContainerBar->alpha() != 1) {
        fadeInControls();
        _scheduleControlFadeOut();
    } else {
        // The pending fade-out is cancelled so it cannot fire after the controls are already
        // hidden.
        controlsFadeOut_.cancel();
        fadeOutControls();
    }
}

// MARK: start-up ring and cue points

void QVPlayerViewController::_beginStartupRing() {
    // The spinner hides while the ring runs; under a playback error panel no ring is shown at all.
    bufferingView->setHidden(true);
    if (errorState_ == QVPlayerErrorState::Playback) {
        return;
    }
    if (!initialLoadingView) {
        // Teardown drops the ring; a retry or a hand-back starts a new one.
        const bool pad = isPad();
        // The ring is 96 points square on iPad and 64 elsewhere, centred in the view.
        const CGFloat side = pad ? 96 : 64;
        initialLoadingView = QVBaseView::make<QVPlayerLoadingView>(CGRect{0, 0, side, side});
        initialLoadingView->accessibilityIdentifier = "initialLoadingView";
        initialLoadingView->userInteractionEnabled = false;
        // Copies the spinner's autoresizing so the ring stays centred with it on rotation.
        initialLoadingView->autoresizingMask = bufferingView->autoresizingMask;
        const auto bounds = view()->bounds();
        initialLoadingView->setCenter({bounds.size.width / 2, bounds.size.height / 2});
        // Inserted below the spinner so that, once a stall reveals it, the spinner draws over the
        // ring.
        view()->insertSubviewBelow(initialLoadingView, bufferingView.get());
    }
    initialLoadingView->didBeginLoading();
}

bool QVPlayerViewController::_startupRingLoading() const {
    // A ring counts as running only while it exists and its progress timer is set.
    return initialLoadingView && initialLoadingView->progressTimer;
}

// The start has taken long: the spinner shows over the ring.
void QVPlayerViewController::_startupRingDidStall() {
    bufferingView->setHidden(false);
}

void QVPlayerViewController::_finishStartupRing() {
    // Finishing hands over to the spinner, which becomes visible again as the ring completes.
    bufferingView->setHidden(false);
    if (initialLoadingView) {
        initialLoadingView->didFinishLoading();
    }
}

void QVPlayerViewController::_removeStartupRing() {
    if (initialLoadingView) {
        initialLoadingView->removeFromSuperview();
        initialLoadingView.reset();
    }
}

void QVPlayerViewController::_renderCuePoints() {
    std::vector<double> times;
    for (const auto& cuePoint : video()->cuePoints) {
        // Cue points that are null or have no time are skipped.
        if (cuePoint && cuePoint->time) {
            times.push_back(*cuePoint->time);
        }
    }
    progressSlider->setTickMarkPercentages(
        QVPlayerScrubber::tickMarksForCuePoints(times, video()->duration.value_or(0)));
}

void QVPlayerViewController::_setElapsedTime(double seconds) {
    elapsedTimeLabel->setAttributedText(
        QVStyleHelper::applyTextStyle(kTimeTextStyle, _timeText(seconds)));
}

void QVPlayerViewController::_updateElapsedTimeLabel() {
    // Example: 125 seconds elapsed of a 120-second video shows 120 in the label, while the slider
    // is still given the unclamped 125.
    _setElapsedTime(std::min(videoElapsedTime(), videoDuration()));
    progressSlider->setValue(videoElapsedTime());
}

// Nothing for an advert outside the current pod.
void QVPlayerViewController::_setAdCount(const std::shared_ptr<PLAd>& ad) {
    // The advert's position is looked up only when both the pod and the advert exist.
    const auto index =
        currentAdSequence_ && ad ? currentAdSequence_->indexOfAd(ad.get()) : std::nullopt;
    if (!index) {
        return;
    }
    // The index is zero-based, so the first advert in a pod shows as position 1.
    const std::size_t position = *index + 1;
    const std::size_t count = currentAdSequence_->ads.size();
    adCountLabel->setAttributedText(QVStyleHelper::applyTextStyle(
        kTimeTextStyle, formatAdCount(NSLocalizedString("QVPlayer.AdCount"), position, count)));
}

void QVPlayerViewController::_clearAdCount() {
    adCountLabel->setAttributedText(std::nullopt);
}

void QVPlayerViewController::updatePlayPauseState() {
    const std::weak_ptr<QVPlayerViewController> weak = sharedAs<QVPlayerViewController>();
    // Posted to the main run loop and held weakly, so the button is read from the session later
    // and nothing runs if the controller is gone.
    RunLoop::main().post(weakly(weak, [](QVPlayerViewController& self) {
        const bool playing = self.session_->isPlaying();
        // The selected flag is set only when it actually changes.
        if (self.playPauseButton->isSelected() != playing) {
            self.playPauseButton->setSelected(playing);
        }
    }));
}

void QVPlayerViewController::playPauseAction() {
    playPause();
}

void QVPlayerViewController::rewindAction() {
    scrubToRelativeTime(-kSkipInterval);
}

void QVPlayerViewController::fastForwardAction() {
    scrubToRelativeTime(kSkipInterval);
}

void QVPlayerViewController::sliderDraggedAction(UISlider* sender, const UIEvent* event) {
    // Needs a sender, an event and at least one touch.
    if (!sender || !event || event->allTouches().empty()) {
        return;
    }
    switch (event->allTouches().front().phase) {
        case UITouchPhase::Began:
            isSliderEngaged_ = true;
            controlsFadeOut_.cancel();
            // While dragging, the label follows the slider rather than the player, so the viewer
            // sees the target time before releasing.
            _setElapsedTime(sender->value());
            break;
        case UITouchPhase::Moved:
            _setElapsedTime(sender->value());
            break;
        case UITouchPhase::Ended:
            isSliderEngaged_ = false;
            _scheduleControlFadeOut();
            // The plugin refuses seeks during an advert; the release then changes nothing.
            if (canSeek()) {
                scrubToTime(sender->value(), true);
            }
            break;
        case UITouchPhase::Cancelled:
            isSliderEngaged_ = false;
            _scheduleControlFadeOut();
            // A cancelled drag puts the label and the slider back to the player's actual time,
            // without seeking.
            _updateElapsedTimeLabel();
            break;
        case UITouchPhase::Stationary:
            break;
    }
}
