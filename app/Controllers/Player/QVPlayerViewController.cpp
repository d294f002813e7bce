/*
 * Runs the player's screen around a QVPlayerPlaybackSession: the session owns the stream and calls
 * back here as its delegate, and this controller turns those calls into controls, spinners, the
 * error panel, ad-pod analytics and up next. viewDidLoad sets the delegate and the observers, then
 * initialisePlayer checks reachability and geoblocking before _playVideo either hands over to the
 * receiver or starts the session. A failure shows the error panel at once; a retry fades it and
 * restarts through the session, tearing the stream down when the session cannot resume it itself.
 * Exit and destruction both end in playerSessionDidTerminate, which tears the session down.
 */
#include "app/Controllers/Player/QVPlayerViewController.h"

#include <algorithm>
#include <cmath>

#include "app/Controllers/Player/QVPlayerAirPlayMonitor.h"
#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Player/QVPlayerCastHandover.h"
#include "app/Controllers/Player/QVPlayerCastOwner.h"
#include "app/Controllers/Player/QVPlayerNowPlaying.h"
#include "app/Controllers/Player/QVPlayerUpNextPresenter.h"
#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Helpers/QVDisplayHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Player/QVPlayerVideoView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIApplicationNotifications.h"
#include "platform/foundation/Weakly.h"
#include "platform/media/AVAudioSession.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/playerlibrary/PLAdDisplayContainer.h"
#include "shared/Helpers/QVAppParamsHelper.h"

namespace {

constexpr QVTextStyle kTimeTextStyle = QVTextStyle::SmallCentred;

}  // namespace

// The session is built from the request's video and the stored position; it gets its delegate only
// in viewDidLoad.
QVPlayerViewController::QVPlayerViewController(std::shared_ptr<QVVideoRequest> request,
                                               std::optional<double> resumeTime)
    : castOwner_(std::make_shared<QVPlayerCastOwner>()),
      request_(std::move(request)),
      session_(std::make_shared<QVPlayerPlaybackSession>(request_->video, resumeTime)) {}

QVPlayerViewController::~QVPlayerViewController() {
    // The notification observations go first, so none arrives while the rest is undone.
    observations_.clear();
    playerSessionDidTerminate();
    _endBackgroundTask();
    _restoreIdleTimer();
    QVPlayerCastController::clearSession(castOwner_);
    QVPlayerNowPlaying::removeTargets(this);
}

// Casting wins over the video's type: a VideoCloud video being cast is Casting.
QVPlayerPlaybackState QVPlayerViewController::playbackState() const {
    if (isCasting()) {
        return QVPlayerPlaybackState::Casting;
    }
    switch (video()->playbackType()) {
        case QVVideoPlaybackType::Once:
            return QVPlayerPlaybackState::Once;
        case QVVideoPlaybackType::VideoCloud:
            return QVPlayerPlaybackState::VideoCloud;
        default:
            return QVPlayerPlaybackState::None;
    }
}

bool QVPlayerViewController::isCasting() const {
    return castHandover_ && castHandover_->isCasting();
}

UIInterfaceOrientationMask QVPlayerViewController::supportedInterfaceOrientations() const {
    return UIInterfaceOrientationMaskLandscape;
}

bool QVPlayerViewController::prefersStatusBarHidden() const {
    // During ads the status bar stays visible.
    return hidesStatusBar_ && currentState_ == QVPlayerContentState::Content;
}

void QVPlayerViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    _setUpControls();
    _layoutExternalPlayback();
    // Set before initialisePlayer, so the callbacks of the first start already reach this
    // controller.
    session_->setDelegate(sharedAs<QVPlayerViewController>());
    // Restored once, by _restoreIdleTimer.
    UIApplication::sharedApplication().idleTimerDisabled = true;
    _notifyVideoSessionStart();
    AVAudioSession::sharedInstance().setCategory(AVAudioSessionCategoryPlayback);
    _registerObservers();
    _registerExternalPlaybackObservers();
    initialisePlayer();
}

void QVPlayerViewController::_registerObservers() {
    auto& centre = NSNotificationCenter::defaultCenter();
    const std::weak_ptr<QVPlayerViewController> weak = sharedAs<QVPlayerViewController>();
    observations_.push_back(
        centre.observe(UIApplicationDidEnterBackgroundNotification, nullptr,
                       weakly(weak, [](QVPlayerViewController& self, const NSNotification&) {
                           self._applicationDidEnterBackground();
                       })));
    observations_.push_back(
        centre.observe(UIApplicationDidBecomeActiveNotification, nullptr,
                       weakly(weak, [](QVPlayerViewController& self, const NSNotification&) {
                           self._applicationDidBecomeActive();
                       })));
    observations_.push_back(centre.observe(
        kQVPlayerLoadingViewDidStall, nullptr,
        weakly(weak, [](QVPlayerViewController& self, const NSNotification& notification) {
            // Only this controller's own loading view counts.
            if (self.initialLoadingView && notification.object == self.initialLoadingView) {
                self._startupRingDidStall();
            }
        })));
    // Every change retries, also during normal playback: a short drop must not end the play.
    observations_.push_back(
        centre.observe(NetworkReachabilityDidChangeNotification, nullptr,
                       weakly(weak, [](QVPlayerViewController& self, const NSNotification&) {
                           // The receiver plays on whatever this device's network does.
                           if (self.playbackState() == QVPlayerPlaybackState::Casting) {
                               return;
                           }
                           // Reachable again retries at once; unreachable shows the failure with
                           // no automatic retry.
                           if (NetworkReachabilityManager::sharedManager().isReachable()) {
                               self.session_->retryNow();
                           } else {
                               self.session_->fail();
                           }
                       })));
}

void QVPlayerViewController::initialisePlayer() {
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{
             progressSlider, durationLabel, elapsedTimeLabel, rewindButton, fastForwardButton}) {
        view->setAlpha(0);
    }
    // Without a network the failure shows before any stream is built.
    if (!NetworkReachabilityManager::sharedManager().isReachable()) {
        session_->fail();
        return;
    }
    const auto appParams = QVAppParamsHelper::sharedInstance()->appParams();
    // Geoblocked only when both the app's parameters and the video say so; the error state is set
    // and no stream is built.
    if (appParams && appParams->isGeoblocked && video()->isGeoblocked) {
        suspendControls();
        QVAnalyticsHelper::sendPageViewForErrorMessage(QVAnalyticsErrorMessage::Geoblock);
        setErrorState(QVPlayerErrorState::Geoblocked);
        return;
    }
    _playVideo();
}

void QVPlayerViewController::_playVideo() {
    upNext_->requestVideoRecommendations();
    upNext_->setUpNextVisible(false);
    // The receiver takes the video from the start: no local stream, ring or spinner.
    if (castHandover_->shouldHandOverAtStart()) {
        castHandover_->chromecastDidBecomeActive();
        return;
    }
    _beginStartupRing();
    const auto mode = playbackState();
    setCurrentState(QVPlayerContentState::Content);
    if (mode != QVPlayerPlaybackState::Once) {
        bufferingDidBegin();
    }
    if (mode == QVPlayerPlaybackState::VideoCloud) {
        progressSlider->setTickMarkPercentages({});
    }
    // Last, after the ring, content state and spinner are up, so the session's first callbacks
    // find them.
    session_->start();
}

// MARK: the session's stream on screen

void QVPlayerViewController::playbackSessionDidChangeState(State, State) {
    // The slider and skip buttons are disabled while a seek is under way and come back when it
    // ends.
    _updateSliderEnabled();
    const bool seeking = seekInProgress();
    rewindButton->setEnabled(!seeking);
    fastForwardButton->setEnabled(!seeking);
}

std::shared_ptr<PLPlaybackSessionConsumer> QVPlayerViewController::playbackSessionAdDisplay() {
    // A new container for each stream, over the ad controls overlay, with an empty list of views.
    return std::make_shared<PLAdDisplayContainer>(adControlsOverlayView,
                                                  std::vector<std::shared_ptr<UIView>>{});
}

void QVPlayerViewController::playbackSessionDidBuildAdStream(const std::shared_ptr<UIView>& view) {
    view->setFrame(videoPlaybackView->bounds());
    // The plugin's view keeps filling the video view as it resizes.
    view->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    videoPlaybackView->addSubview(view);
}

void QVPlayerViewController::playbackSessionDidBuildPlayerLayer(
    const std::shared_ptr<AVPlayerLayer>& layer) {
    layer->setFrame(videoPlaybackView->bounds());
    videoPlaybackView->layer()->addSublayer(layer);
    static_cast<QVPlayerVideoView&>(*videoPlaybackView).playerLayer = layer;
}

// Handing over to the receiver passes here with the old stream: a route already up must not
// take the video back. Routes chosen while casting come by notification.
void QVPlayerViewController::playbackSessionDidChangePlayer() {
    if (!isCasting()) {
        airPlay_->activeWirelessRouteChanged();
    }
}

void QVPlayerViewController::playbackSessionBecameReady() {
    // Ready after a failure also takes the error panel down; with a pre-roll, media-begin waits
    // for the pod's end.
    NSNotificationCenter::defaultCenter().postNotificationName(kQVPlayerBecameReadyNotification);
    _recoverFromFailure();
    _finishStartupRing();
    if (!session_->hasPreroll()) {
        _notifyMediaBegin();
    }
}

void QVPlayerViewController::playbackSessionWillResume() {
    _recoverFromFailure();
}

void QVPlayerViewController::playbackSessionDidResume() {
    fadeOutControls();
}

void QVPlayerViewController::progressTo(double seconds) {
    session_->progressTo(seconds);
}

void QVPlayerViewController::playbackSessionDidProgressTo(double seconds) {
    // While the viewer drags the slider, the label keeps showing what the slider shows.
    if (!isSliderEngaged_) {
        _updateElapsedTimeLabel();
    }
    if (const auto& upNext = upNext_->upNextController()) {
        upNext->playerDidProgressToTime(seconds);
    }
}

void QVPlayerViewController::durationKnown(double duration) {
    session_->durationKnown(duration);
}

void QVPlayerViewController::playbackSessionDurationKnown(double duration) {
    durationLabel->setAttributedText(
        QVStyleHelper::applyTextStyle(kTimeTextStyle, _timeText(duration)));
    progressSlider->setMaximumValue(duration);
    // The time controls appear once there is a duration to show.
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{
             progressSlider, durationLabel, elapsedTimeLabel, rewindButton, fastForwardButton}) {
        view->setAlpha(1);
    }
}

// MARK: ad pods

// The pods of the device's stream and of the receiver (placeholders) go the same way.
void QVPlayerViewController::adSequenceDidBegin(const std::shared_ptr<PLAdSequence>& sequence) {
    setCurrentState(QVPlayerContentState::Ad);
    currentAdSequence_ = sequence;
    _clearAdCount();
    const auto identifier = adPodIdentifier(sequence);
    if (identifier == "preroll") {
        // Reports stay held until adSequenceDidEnd releases them.
        session_->setHoldsReports(true);
    }
    // A pod with no identifier sends no pod-start action.
    if (identifier) {
        _sendVideoAction(QVAnalyticsAction::AdPodStart, videoElapsedTime(), true,
                         {{"ad-pod", *identifier}});
    }
}

void QVPlayerViewController::adDidBegin(const std::shared_ptr<PLAd>& ad) {
    _setAdCount(ad);
    // Counts the pod's ads; reset at the pod's end.
    ++adsDelivered_;
    _sendVideoAction(QVAnalyticsAction::AdStart, videoElapsedTime(), true);
}

void QVPlayerViewController::adSequenceDidEnd(const std::shared_ptr<PLAdSequence>& sequence) {
    setCurrentState(QVPlayerContentState::Content);
    // Reports may go out again before the resume seeks, so the pending position is reported.
    session_->setHoldsReports(false);
    // Not at ready, so a pending AirPlay resume stays; a viewer or receiver resume is taken here.
    session_->attemptResume(false);
    // After a pre-roll, media-begin goes now rather than at ready.
    if (session_->hasPreroll()) {
        _notifyMediaBegin();
    }
    // The end may come without its sequence; the one kept at the pod's start names it then.
    const auto identifier = adPodIdentifier(sequence ? sequence : currentAdSequence_);
    currentAdSequence_.reset();
    _clearAdCount();
    if (identifier) {
        _sendAdPodEnd(*identifier);
    }
    adsDelivered_ = 0;
}

// MARK: transport

void QVPlayerViewController::play() {
    session_->play();
}

void QVPlayerViewController::pause() {
    session_->pause();
}

void QVPlayerViewController::playPause() {
    session_->playPause();
}

bool QVPlayerViewController::canSeek() const {
    return session_->canSeek();
}

void QVPlayerViewController::scrubToTime(double seconds, bool updatingPlaystate) {
    session_->seekTo(seconds, updatingPlaystate);
}

void QVPlayerViewController::scrubToRelativeTime(double offset) {
    session_->skipBy(offset);
}

void QVPlayerViewController::resumeAtTime(double seconds) {
    session_->resumeAt(seconds);
}

void QVPlayerViewController::externalPlaybackDidStop(QVPlayerResume::Source source) {
    session_->externalPlaybackDidStop(source);
}

void QVPlayerViewController::forgetPendingResume() {
    session_->forgetPendingResume();
}

void QVPlayerViewController::videoDidEnd() {
    const auto& upNext = upNext_->upNextController();
    // With a next video up next takes over; otherwise the player closes.
    if (upNext && upNext->hasNextVideo()) {
        upNext->playerDidEndVideo();
    } else {
        exitFullscreenAction();
    }
}

void QVPlayerViewController::bufferingDidBegin() {
    // With the playback error panel up the spinner stays off, so a quiet restart behind the panel
    // shows nothing.
    if (errorState_ == QVPlayerErrorState::Playback) {
        return;
    }
    // While the startup ring is loading, it alone shows; the spinner view stays hidden.
    bufferingView->setHidden(_startupRingLoading());
    loadingAnimationView->startAnimationWithColor(QVStyleHelper::buttonNormalBackgroundColor());
}

void QVPlayerViewController::bufferingDidEnd() {
    bufferingView->setHidden(true);
    loadingAnimationView->stopAnimation();
}

double QVPlayerViewController::watchPosition() const {
    return session_->watchPosition();
}

void QVPlayerViewController::recordPlaystate() {
    // No completion: nothing waits for this report.
    session_->recordPlaystate(nullptr);
}

// MARK: failures

// The viewer sees the failure at once, with its retry and the way out, while the automatic
// retries go on behind the panel.
void QVPlayerViewController::playbackSessionDidFail(bool retrying) {
    // A retrying failure with the panel already up changes nothing; any other failure shows the
    // panel, again if need be.
    if (retrying && errorState_ == QVPlayerErrorState::Playback) {
        return;
    }
    _failedToPlayToEndOfTime();
}

void QVPlayerViewController::playbackSessionRetryIsDue() {
    // Panel up and network back: a restart behind the panel. Otherwise _retryVideoPlayback fails
    // again without a network, or fades the panel and restarts.
    if (errorState_ == QVPlayerErrorState::Playback &&
        NetworkReachabilityManager::sharedManager().isReachable()) {
        _restartPlayback();
    } else {
        _retryVideoPlayback();
    }
}

void QVPlayerViewController::playbackSessionRetryNow() {
    _retryVideoPlayback();
}

void QVPlayerViewController::_retryVideoPlayback() {
    // Without a network this only shows the failure; no restart is tried.
    if (!NetworkReachabilityManager::sharedManager().isReachable()) {
        session_->fail();
        return;
    }
    _fadeOutFailure(weakly(sharedAs<QVPlayerViewController>(),
                           [](QVPlayerViewController& self, bool) { self._restartPlayback(); }));
}

// The panel goes with the failure it reported, so the seek that resumes enables the slider.
void QVPlayerViewController::_fadeOutFailure(std::function<void(bool)> completion) {
    // Cleared before the fade, so the transport controls and external playback label update at
    // once rather than after it.
    errorState_ = QVPlayerErrorState::None;
    _updateTransportControls();
    _placeExternalPlaybackLabel();
    UIView::animate(
        kFadeDuration, [this] { errorView->setAlpha(0); }, std::move(completion));
}

// With the error panel up, the restart runs quietly behind it: no ring, no spinner.
void QVPlayerViewController::_restartPlayback() {
    // Nothing while isAttemptingResume() holds.
    if (isAttemptingResume()) {
        return;
    }
    bufferingDidBegin();
    // True: the ad plugin resumes its own session, and the stream stays.
    if (session_->restart()) {
        return;
    }
    // A Once video starts again without a teardown first.
    if (session_->isOnceVideo()) {
        initialisePlayer();
        return;
    }
    // No report here: the session keeps the watch position, and the rebuilt stream resumes from
    // it.
    _tearDownPlayerRecordingPlaystate(false);
    initialisePlayer();
    // A restart that failed at once keeps its panel and the controls that lead out of it.
    if (errorState_ == QVPlayerErrorState::None) {
        fadeOutControls();
    }
}

// A restart behind the error panel got through: the panel goes.
void QVPlayerViewController::_recoverFromFailure() {
    if (errorState_ == QVPlayerErrorState::Playback) {
        _fadeOutFailure(nullptr);
        fadeOutControls();
    }
}

void QVPlayerViewController::_failedToPlayToEndOfTime() {
    // Reported with the position before the session stops, then the ring and spinner go, the panel
    // shows, and the controls come in and stay, as their fade-out is cancelled.
    _sendVideoAction(QVAnalyticsAction::VideoPlayError, watchPosition(), false);
    playerSessionDidStop();
    _removeStartupRing();
    bufferingDidEnd();
    setErrorState(QVPlayerErrorState::Playback);
    fadeInControls();
    controlsFadeOut_.cancel();
}

void QVPlayerViewController::errorMessageAction() {
    // Only the playback panel retries; the geoblock panel's action does nothing here.
    if (errorState_ == QVPlayerErrorState::Playback) {
        session_->retryNow();
    }
}

// MARK: teardown and exit

void QVPlayerViewController::playerSessionDidStop() {
    airPlay_->recordAirplayStoppedAnalytics();
    // stop keeps the stream for a restart to resume; playerSessionDidTerminate removes it.
    session_->stop();
}

void QVPlayerViewController::playerSessionDidTerminate() {
    // Also runs from the destructor, where airPlay_ and bufferingView may be null, so each is
    // checked.
    if (airPlay_) {
        airPlay_->recordAirplayStoppedAnalytics();
    }
    if (bufferingView) {
        bufferingDidEnd();
    }
    currentAdSequence_.reset();
    // The ad sequence is dropped first, so a pod end arriving later falls back to nothing.
    session_->tearDown();
    _removeStartupRing();
}

void QVPlayerViewController::_tearDownPlayerRecordingPlaystate(bool record) {
    // true on exit; false on a restart, where the session keeps the position for the new stream.
    if (record) {
        recordPlaystate();
    }
    playerSessionDidTerminate();
}

void QVPlayerViewController::exitFullscreenAction() {
    // The order matters: the stop action and the report take the watch position while the stream
    // is still there, and the teardown comes after them.
    controlsFadeOut_.cancel();
    _notifyVideoSessionEnd();
    _restoreIdleTimer();
    _sendVideoAction(QVAnalyticsAction::VideoStop, watchPosition(), true);
    _tearDownPlayerRecordingPlaystate(true);
    if (const auto parent = parentViewController()) {
        // Only a QVVideoPlayerViewController parent is told of the exit.
        if (const auto host = std::dynamic_pointer_cast<QVVideoPlayerViewController>(parent)) {
            host->playerDidExit();
        }
    }
    dismissViewControllerAnimated(true, nullptr);
}

void QVPlayerViewController::_restoreIdleTimer() {
    // Once, and only if viewDidLoad ran and disabled it.
    if (!restoredIdleTimer_ && isViewLoaded()) {
        restoredIdleTimer_ = true;
        UIApplication::sharedApplication().idleTimerDisabled = false;
    }
}

bool QVPlayerViewController::_airPlayIsActive() const {
    // False without a current player.
    return currentPlayer() && currentPlayer()->externalPlaybackActive();
}

void QVPlayerViewController::_applicationDidEnterBackground() {
    // Playing on an AirPlay route, the video goes on with the app in the background.
    if (!_airPlayIsActive()) {
        _notifyVideoSessionEnd();
        _sendVideoAction(QVAnalyticsAction::VideoMultitaskExit, watchPosition(), false);
        // While casting the receiver plays on, and only the device's stream is paused.
        if (playbackState() != QVPlayerPlaybackState::Casting) {
            pause();
        }
    }
    // Any earlier task ends first, so at most one is held.
    _endBackgroundTask();
    auto& application = UIApplication::sharedApplication();
    const std::weak_ptr<QVPlayerViewController> weak = sharedAs<QVPlayerViewController>();
    backgroundTask_ = application.beginBackgroundTaskWithExpirationHandler(
        weakly(weak, [](QVPlayerViewController& self) { self._endBackgroundTask(); }));
    // The report's completion ends the task, as does the expiry handler above.
    session_->recordPlaystate(
        weakly(weak, [](QVPlayerViewController& self) { self._endBackgroundTask(); }));
}

// Whichever of the report's completion and the expiry comes first ends the task, once.
void QVPlayerViewController::_endBackgroundTask() {
    // exchange empties the slot before ending, so a second call finds nothing.
    if (const auto task = std::exchange(backgroundTask_, std::nullopt)) {
        UIApplication::sharedApplication().endBackgroundTask(*task);
    }
}

void QVPlayerViewController::_applicationDidBecomeActive() {
    // On an AirPlay route the session never ended on entering the background, so no new start is
    // sent.
    if (!_airPlayIsActive()) {
        _notifyVideoSessionStart();
    }
}
