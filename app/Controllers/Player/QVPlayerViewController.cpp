#include "app/Controllers/Player/QVPlayerViewController.h"

#include <algorithm>
#include <cmath>

#include "app/Controllers/Player/QVPlayerAdPluginTransport.h"
#include "app/Controllers/Player/QVPlayerAirPlayMonitor.h"
#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Player/QVPlayerCastHandover.h"
#include "app/Controllers/Player/QVPlayerCastOwner.h"
#include "app/Controllers/Player/QVPlayerCastTransport.h"
#include "app/Controllers/Player/QVPlayerDeviceTransport.h"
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
#include "platform/media/ASIdentifierManager.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayerItem.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/playerlibrary/PLPlaybackManager.h"
#include "platform/playerlibrary/PLPlaybackSession.h"
#include "shared/Categories/NSURL+QVPathPlaceholders.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAppParamsHelper.h"

namespace {

constexpr QVTextStyle kTimeTextStyle = QVTextStyle::SmallCentred;

bool isFinite(double value) {
    return std::isfinite(value);
}

}  // namespace

QVPlayerViewController::QVPlayerViewController(std::shared_ptr<QVVideoRequest> request,
                                               std::optional<double> resumeTime)
    : castOwner_(std::make_shared<QVPlayerCastOwner>()),
      request_(std::move(request)),
      shouldSendMediaBeginEvent_(resumeTime.value_or(0) == 0),
      transport_(std::make_unique<QVPlayerDeviceTransport>(currentPlayer_)) {
    if (resumeTime) {
        pendingResume_ = QVPlayerResume{*resumeTime, QVPlayerResume::Source::Viewer};
    }
}

QVPlayerViewController::~QVPlayerViewController() {
    observations_.clear();
    playerSessionDidTerminate();
    _endBackgroundTask();
    _restoreIdleTimer();
    QVPlayerCastController::clearSession(castOwner_);
    QVPlayerNowPlaying::removeTargets(this);
}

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

bool QVPlayerViewController::_isOnceVideo() const {
    return video()->playbackType() == QVVideoPlaybackType::Once;
}

UIInterfaceOrientationMask QVPlayerViewController::supportedInterfaceOrientations() const {
    return UIInterfaceOrientationMaskLandscape;
}

bool QVPlayerViewController::prefersStatusBarHidden() const {
    return hidesStatusBar_ && currentState_ == QVPlayerContentState::Content;
}

void QVPlayerViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    _setUpControls();
    _layoutExternalPlayback();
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
                           if (NetworkReachabilityManager::sharedManager().isReachable()) {
                               self._retryVideoPlaybackNow();
                           } else {
                               self._failedToPlayToEndOfTime();
                           }
                       })));
}

void QVPlayerViewController::initialisePlayer() {
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{
             progressSlider, durationLabel, elapsedTimeLabel, rewindButton, fastForwardButton}) {
        view->setAlpha(0);
    }
    if (!NetworkReachabilityManager::sharedManager().isReachable()) {
        _failedToPlayToEndOfTime();
        return;
    }
    const auto appParams = QVAppParamsHelper::sharedInstance()->appParams();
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
    if (castHandover_->shouldHandOverAtStart()) {
        castHandover_->chromecastDidBecomeActive();
        return;
    }
    _beginStartupRing();
    const auto mode = playbackState();
    setCurrentState(QVPlayerContentState::Content);
    if (mode == QVPlayerPlaybackState::Once) {
        _buildOnceStream();
        return;
    }
    bufferingDidBegin();
    if (mode == QVPlayerPlaybackState::VideoCloud) {
        progressSlider->setTickMarkPercentages({});
        _buildVideoCloudStream();
    } else {
        _failedToPlayToEndOfTime();
        durationKnown(0);
    }
}

void QVPlayerViewController::_buildOnceStream() {
    auto& manager = PLPlaybackManager::sharedManager();
    adDisplayContainer_ = std::make_shared<PLAdDisplayContainer>(
        adControlsOverlayView, std::vector<std::shared_ptr<UIView>>{});
    playbackController_ =
        manager.createPlaybackController(manager.createAdInsertionSessionProvider());
    playbackController_->delegate = sharedAs<QVPlayerViewController>();
    playbackController_->addSessionConsumer(adDisplayContainer_);
    playbackController_->allowsExternalPlayback = true;
    transport_ = std::make_unique<QVPlayerAdPluginTransport>(playbackController_, currentPlayer_);
    const auto& controllerView = playbackController_->view();
    controllerView->setFrame(videoPlaybackView->bounds());
    controllerView->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    videoPlaybackView->addSubview(controllerView);
    bufferingDidBegin();

    const auto& rendition = video()->videoRenditions;
    const auto url =
        rendition && rendition->once && rendition->once->url
            ? qv_urlWithDeviceId(*rendition->once->url,
                                 ASIdentifierManager::sharedManager().advertisingIdentifier())
            : std::nullopt;
    if (!url) {
        _failedToPlayToEndOfTime();
        return;
    }
    playbackController_->setVideos({PLVideo::videoWithURL(*url)});
    playbackController_->play();
}

void QVPlayerViewController::_buildVideoCloudStream() {
    periodicTimeObservation_.reset();
    const auto& rendition = video()->videoRenditions;
    if (!rendition || !rendition->videoCloud || !rendition->videoCloud->hlsUrl) {
        _failedToPlayToEndOfTime();
        return;
    }
    currentPlayerItem_ = AVPlayerItem::playerItemWithURL(*rendition->videoCloud->hlsUrl);
    currentPlayer_ = AVPlayer::playerWithPlayerItem(currentPlayerItem_);
    _useDeviceTransport();
    const std::weak_ptr<QVPlayerViewController> weak = sharedAs<QVPlayerViewController>();
    periodicTimeObservation_.emplace(
        currentPlayer_, CMTime::make(1000, 1000),
        weakly(weak, [](QVPlayerViewController& self, CMTime time) {
            if (time.isNumeric()) {
                self.progressTo(static_cast<double>(time.value / time.timescale));
            }
        }));
    playerLayer_ = AVPlayerLayer::playerLayerWithPlayer(currentPlayer_);
    playerLayer_->setFrame(videoPlaybackView->bounds());
    videoPlaybackView->layer()->addSublayer(playerLayer_);
    static_cast<QVPlayerVideoView&>(*videoPlaybackView).playerLayer = playerLayer_;
    durationKnown(video()->duration.value_or(NAN));
    currentPlayer_->play();
}

// MARK: stream events

void QVPlayerViewController::playbackControllerDidReceiveLifecycleEvent(
    PLPlaybackController&, const Session&, const PLLifecycleEvent& event) {
    const auto& type = event.eventType;
    if (type == kPLLifecycleEventReady) {
        _ready();
    } else if (type == kPLLifecycleEventEnd) {
        videoDidEnd();
    } else if (type == kPLLifecycleEventFail) {
        _playerDidFail();
    } else if (type == kPLLifecycleEventResumeFail) {
        isAttemptingResume_ = false;
        _failedToPlayToEndOfTime();
    } else if (type == kPLLifecycleEventResumeComplete) {
        isAttemptingResume_ = false;
        _recoverFromFailure();
        _establishPlayerSessionWithSession(event.session);
        _seekComplete(true);
        fadeOutControls();
    }
}

void QVPlayerViewController::playbackControllerDidChangeDuration(PLPlaybackController&,
                                                                 const Session& session,
                                                                 double duration) {
    if (!isFinite(duration)) {
        return;
    }
    currentSession_ = session;
    durationKnown(duration);
}

void QVPlayerViewController::playbackControllerDidProgressTo(PLPlaybackController&, const Session&,
                                                             double seconds) {
    progressTo(seconds);
}

void QVPlayerViewController::progressTo(double seconds) {
    if (!isFinite(seconds)) {
        return;
    }
    videoElapsedTime_ = seconds;
    sentToReceiver_.reset();
    if (seconds >= failedAtPosition_ + kRetryDelayResetProgress) {
        automaticRetryDelay_ = kFirstRetryDelay;
    }
    if (!isSliderEngaged_) {
        _updateElapsedTimeLabel();
    }
    if (const auto& upNext = upNext_->upNextController()) {
        upNext->playerDidProgressToTime(seconds);
    }
}

void QVPlayerViewController::durationKnown(double duration) {
    if (!isFinite(duration)) {
        return;
    }
    videoDuration_ = duration;
    durationLabel->setAttributedText(
        QVStyleHelper::applyTextStyle(kTimeTextStyle, _timeText(duration)));
    progressSlider->setMaximumValue(duration);
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{
             progressSlider, durationLabel, elapsedTimeLabel, rewindButton, fastForwardButton}) {
        view->setAlpha(1);
    }
    _establishPlayerSessionWithSession(currentSession_);
}

void QVPlayerViewController::_ready() {
    NSNotificationCenter::defaultCenter().postNotificationName(kQVPlayerBecameReadyNotification);
    _recoverFromFailure();
    _finishStartupRing();
    _attemptVideoResume(true);
    if (!_videoHasPreroll()) {
        _notifyMediaBegin();
    }
}

void QVPlayerViewController::_establishPlayerSessionWithSession(
    const std::shared_ptr<PLPlaybackSession>& session) {
    if (session) {
        _removeVideoObservers();
        currentSession_ = session;
        currentPlayer_ = session->player();
        currentPlayerItem_ = currentPlayer_ ? currentPlayer_->currentItem() : nullptr;
        // Handing over to the receiver passes here with the old stream: a route already up
        // must not take the video back. Routes chosen while casting come by notification.
        if (!isCasting()) {
            airPlay_->activeWirelessRouteChanged();
        }
    }
    if (currentPlayer_) {
        currentPlayer_->allowsExternalPlayback = true;
        currentPlayer_->usesExternalPlaybackWhileExternalScreenIsActive = true;
    }
    _addVideoObservers();
}

void QVPlayerViewController::_addVideoObservers() {
    _removeVideoObservers();
    if (!currentPlayer_ || !currentPlayerItem_) {
        return;
    }
    const std::weak_ptr<QVPlayerViewController> weak = sharedAs<QVPlayerViewController>();
    StreamObservers observers;
    const unsigned options = NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial;
    observers.keyValue.push_back(currentPlayerItem_->addObserver(
        "playbackBufferEmpty", options,
        weakly(weak, [](QVPlayerViewController& self, const NSKeyValueChange& change) {
            if (change.boolValue()) {
                self.bufferingDidBegin();
            }
        })));
    observers.keyValue.push_back(currentPlayerItem_->addObserver(
        "playbackLikelyToKeepUp", options,
        weakly(weak, [](QVPlayerViewController& self, const NSKeyValueChange& change) {
            if (change.boolValue()) {
                self.bufferingDidEnd();
            }
        })));
    observers.keyValue.push_back(currentPlayer_->addObserver(
        "rate", options, weakly(weak, [](QVPlayerViewController& self, const NSKeyValueChange&) {
            self.updatePlayPauseState();
        })));
    auto& centre = NSNotificationCenter::defaultCenter();
    observers.notifications.push_back(
        centre.observe(AVPlayerItemFailedToPlayToEndTimeNotification, currentPlayerItem_,
                       weakly(weak, [](QVPlayerViewController& self, const NSNotification&) {
                           self._failedToPlayToEndOfTime();
                       })));
    if (!_isOnceVideo()) {
        observers.keyValue.push_back(currentPlayerItem_->addObserver(
            "status", options,
            weakly(weak, [](QVPlayerViewController& self, const NSKeyValueChange& change) {
                const auto status = static_cast<AVPlayerItemStatus>(change.longValue());
                if (status == AVPlayerItemStatus::Failed) {
                    self._playerDidFail();
                } else if (status == AVPlayerItemStatus::ReadyToPlay) {
                    self._ready();
                }
            })));
        observers.notifications.push_back(
            centre.observe(AVPlayerItemDidPlayToEndTimeNotification, currentPlayerItem_,
                           weakly(weak, [](QVPlayerViewController& self, const NSNotification&) {
                               self.videoDidEnd();
                           })));
    }
    streamObservers_ = std::move(observers);
}

void QVPlayerViewController::_removeVideoObservers() {
    // Each registration is bound to the object it observes, so this never reaches another.
    streamObservers_.reset();
}

// MARK: ad pods

// Ready may come before the duration that establishes the session.
std::shared_ptr<PLPlaybackSession> QVPlayerViewController::_session() const {
    if (currentSession_) {
        return currentSession_;
    }
    return playbackController_ ? playbackController_->currentSession() : nullptr;
}

bool QVPlayerViewController::_videoHasPreroll() const {
    const auto session = _session();
    if (!_isOnceVideo() || !session || !session->video()) {
        return false;
    }
    return !session->video()->cuePoints.cuePointsAtTime(CMTime::make(0, 1)).empty();
}

std::optional<std::string> QVPlayerViewController::adPodIdentifier(
    const std::shared_ptr<PLAdSequence>& sequence) const {
    if (!sequence || (sequence->beginTime.isNumeric() && sequence->beginTime.value == 0)) {
        return "preroll";
    }
    const auto session = _session();
    if (!session || !session->video()) {
        return std::nullopt;
    }
    const auto index = session->video()->cuePoints.indexOfFirstCuePointAtTime(sequence->beginTime);
    if (!index) {
        return std::nullopt;
    }
    return "midroll" + std::to_string(*index + (_videoHasPreroll() ? 0 : 1));
}

void QVPlayerViewController::playbackControllerDidEnterAdSequence(
    PLPlaybackController&, const Session&, const std::shared_ptr<PLAdSequence>& sequence) {
    adSequenceDidBegin(sequence);
}

void QVPlayerViewController::playbackControllerDidEnterAd(PLPlaybackController&, const Session&,
                                                          const std::shared_ptr<PLAd>& ad) {
    adDidBegin(ad);
}

void QVPlayerViewController::playbackControllerDidExitAdSequence(
    PLPlaybackController&, const Session&, const std::shared_ptr<PLAdSequence>& sequence) {
    adSequenceDidEnd(sequence);
}

// The pods of the device's stream and of the receiver (placeholders) go the same way.
void QVPlayerViewController::adSequenceDidBegin(const std::shared_ptr<PLAdSequence>& sequence) {
    setCurrentState(QVPlayerContentState::Ad);
    currentAdSequence_ = sequence;
    _clearAdCount();
    const auto identifier = adPodIdentifier(sequence);
    if (identifier == "preroll") {
        suppressPlaystateUpdates_ = true;
    }
    if (identifier) {
        _sendVideoAction(QVAnalyticsAction::AdPodStart, videoElapsedTime_, true,
                         {{"ad-pod", *identifier}});
    }
}

void QVPlayerViewController::adDidBegin(const std::shared_ptr<PLAd>& ad) {
    _setAdCount(ad);
    ++adsDelivered_;
    _sendVideoAction(QVAnalyticsAction::AdStart, videoElapsedTime_, true);
}

void QVPlayerViewController::adSequenceDidEnd(const std::shared_ptr<PLAdSequence>& sequence) {
    setCurrentState(QVPlayerContentState::Content);
    // Reports may go out again before the resume seeks, so the pending position is reported.
    suppressPlaystateUpdates_ = false;
    _attemptVideoResume();
    if (_videoHasPreroll()) {
        _notifyMediaBegin();
    }
    const auto identifier = adPodIdentifier(sequence ? sequence : currentAdSequence_);
    currentAdSequence_.reset();
    _clearAdCount();
    if (identifier) {
        _sendAdPodEnd(*identifier);
    }
    adsDelivered_ = 0;
}

// MARK: transport

void QVPlayerViewController::_useDeviceTransport() {
    transport_ = std::make_unique<QVPlayerDeviceTransport>(currentPlayer_);
}

void QVPlayerViewController::play() {
    transport_->play();
}

void QVPlayerViewController::pause() {
    transport_->pause();
}

void QVPlayerViewController::playPause() {
    if (transport_->isPlaying()) {
        pause();
    } else {
        play();
    }
}

bool QVPlayerViewController::canSeek() const {
    return transport_->canSeek();
}

void QVPlayerViewController::scrubToTime(double seconds, bool updatingPlaystate) {
    const double target = std::trunc(seconds);
    _setSeekInProgress(true);
    // The report carries what the viewer chose, before it is cut to whole seconds.
    seekTime_ = seconds;
    if (updatingPlaystate) {
        _recordPlaystateWithCompletionHandler(nullptr);
    }
    seekTime_ = target;
    if (isCasting()) {
        sentToReceiver_ = target;
    }
    const auto seek = ++lastSeek_;
    transport_->seekToTime(target, weakly(sharedAs<QVPlayerViewController>(),
                                          [seek](QVPlayerViewController& self, bool finished) {
                                              // A seek overtaken by a later one completes
                                              // unfinished: the later one's completion ends the
                                              // seek.
                                              if (seek == self.lastSeek_) {
                                                  self._seekComplete(finished);
                                              }
                                          }));
}

// A seek that could not be made still ends, so the controls work again; it plays nothing.
void QVPlayerViewController::_seekComplete(bool finished) {
    _setSeekInProgress(false);
    updatePlayPauseState();
    if (finished) {
        play();
    }
}

void QVPlayerViewController::scrubToRelativeTime(double offset) {
    const double from = sentToReceiver_.value_or(videoElapsedTime_);
    scrubToTime(std::clamp(from + offset, 0.0, std::max(videoDuration_, 0.0)), false);
}

// A stop on an AirPlay route waits for the next ready; a pod's end passes it by.
void QVPlayerViewController::_attemptVideoResume(bool atReady) {
    if (!pendingResume_ ||
        (pendingResume_->source == QVPlayerResume::Source::AirPlay && !atReady)) {
        return;
    }
    if (!canSeek()) {
        if (atReady && pendingResume_->source == QVPlayerResume::Source::AirPlay) {
            pendingResume_.reset();
        }
        return;
    }
    const double position = pendingResume_->position;
    pendingResume_.reset();
    resumeAtTime(position);
}

void QVPlayerViewController::externalPlaybackDidStop(QVPlayerResume::Source source) {
    // A stored position not used yet is where the viewer is, and it resumes at pod ends too.
    if (pendingResume_ && pendingResume_->source == QVPlayerResume::Source::Viewer) {
        return;
    }
    // An AirPlay stop still waiting keeps waiting for its ready.
    if (pendingResume_ && pendingResume_->source == QVPlayerResume::Source::AirPlay) {
        source = QVPlayerResume::Source::AirPlay;
    }
    pendingResume_ = QVPlayerResume{watchPosition(), source};
}

void QVPlayerViewController::forgetPendingResume() {
    pendingResume_.reset();
}

void QVPlayerViewController::resumeAtTime(double seconds) {
    pause();
    if (!transport_->resumeAtTime(seconds)) {
        scrubToTime(seconds, false);
    }
}

void QVPlayerViewController::videoDidEnd() {
    const auto& upNext = upNext_->upNextController();
    if (upNext && upNext->hasNextVideo()) {
        upNext->playerDidEndVideo();
    } else {
        exitFullscreenAction();
    }
}

void QVPlayerViewController::bufferingDidBegin() {
    if (errorState_ == QVPlayerErrorState::Playback) {
        return;
    }
    bufferingView->setHidden(startupRingLoading_);
    loadingAnimationView->startAnimationWithColor(QVStyleHelper::buttonNormalBackgroundColor());
}

void QVPlayerViewController::bufferingDidEnd() {
    bufferingView->setHidden(true);
    loadingAnimationView->stopAnimation();
}

// MARK: watch position

double QVPlayerViewController::watchPosition() const {
    const bool stored = pendingResume_ && pendingResume_->source == QVPlayerResume::Source::Viewer;
    const double position =
        stored ? pendingResume_->position : (seekInProgress_ ? seekTime_ : videoElapsedTime_);
    return videoDuration_ > 0 ? std::min(position, videoDuration_) : position;
}

void QVPlayerViewController::_recordPlaystateWithCompletionHandler(
    std::function<void()> completion) {
    const auto finish = [completion] {
        if (completion) {
            completion();
        }
    };
    if (suppressPlaystateUpdates_) {
        finish();
        return;
    }
    const auto item = currentPlayer_ ? currentPlayer_->currentItem() : nullptr;
    const auto time = item ? item->currentTime() : CMTime{};
    // The receiver's position needs no local stream.
    const bool casting = playbackState() == QVPlayerPlaybackState::Casting;
    if (!casting && (!time.isNumeric() || time.seconds() < 1.0)) {
        finish();
        return;
    }
    // A failed report is dropped, not repeated: the next one carries a newer position anyway.
    QVContentDataManager::submitUserHistoryForVideo(video(), watchPosition())
        .then([](const std::shared_ptr<QVUserHistoryRecords>&) {
            NSNotificationCenter::defaultCenter().postNotificationName(kQVUserHistoryDidUpdate);
        })
        .finally(finish);
}

// MARK: failures

void QVPlayerViewController::_playerDidFail() {
    // A stream that keeps failing is not fetched again and again at once.
    automaticRetry_.cancel();
    failedAtPosition_ = videoElapsedTime_;
    const double delay = automaticRetryDelay_;
    automaticRetryDelay_ = std::min(delay * 2, kLongestRetryDelay);
    automaticRetry_ = RunLoop::main().performAfterDelay(
        delay,
        weakly(sharedAs<QVPlayerViewController>(), &QVPlayerViewController::_retryAutomatically),
        "QVPlayer.automaticRetry");
    // The viewer sees the failure at once, with its retry and the way out, while the automatic
    // retries go on behind the panel.
    if (errorState_ != QVPlayerErrorState::Playback) {
        _failedToPlayToEndOfTime();
    }
}

void QVPlayerViewController::_retryVideoPlaybackNow() {
    automaticRetry_.cancel();
    automaticRetryDelay_ = kFirstRetryDelay;
    _retryVideoPlayback();
}

void QVPlayerViewController::_retryAutomatically() {
    if (errorState_ == QVPlayerErrorState::Playback &&
        NetworkReachabilityManager::sharedManager().isReachable()) {
        _restartPlayback();
    } else {
        _retryVideoPlayback();
    }
}

void QVPlayerViewController::_retryVideoPlayback() {
    if (!NetworkReachabilityManager::sharedManager().isReachable()) {
        _failedToPlayToEndOfTime();
        return;
    }
    _fadeOutFailure(weakly(sharedAs<QVPlayerViewController>(),
                           [](QVPlayerViewController& self, bool) { self._restartPlayback(); }));
}

// The panel goes with the failure it reported, so the seek that resumes enables the slider.
void QVPlayerViewController::_fadeOutFailure(std::function<void(bool)> completion) {
    errorState_ = QVPlayerErrorState::None;
    _updateTransportControls();
    _placeExternalPlaybackLabel();
    UIView::animate(
        kFadeDuration, [this] { errorView->setAlpha(0); }, std::move(completion));
}

// With the error panel up, the restart runs quietly behind it: no ring, no spinner.
void QVPlayerViewController::_restartPlayback() {
    if (isAttemptingResume_) {
        return;
    }
    const double position = std::trunc(watchPosition());
    bufferingDidBegin();
    if (_isOnceVideo() && playbackController_) {
        isAttemptingResume_ = true;
        resumeAtTime(position);
        return;
    }
    pendingResume_ = QVPlayerResume{position, QVPlayerResume::Source::Viewer};
    if (_isOnceVideo()) {
        initialisePlayer();
        return;
    }
    if (currentPlayer_) {
        currentPlayer_->replaceCurrentItemWithPlayerItem(nullptr);
    }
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
    _sendVideoAction(QVAnalyticsAction::VideoPlayError, watchPosition(), false);
    playerSessionDidStop();
    _removeStartupRing();
    bufferingDidEnd();
    setErrorState(QVPlayerErrorState::Playback);
    fadeInControls();
    controlsFadeOut_.cancel();
}

void QVPlayerViewController::errorMessageAction() {
    if (errorState_ == QVPlayerErrorState::Playback) {
        _retryVideoPlaybackNow();
    }
}

// MARK: teardown and exit

void QVPlayerViewController::playerSessionDidStop() {
    airPlay_->recordAirplayStoppedAnalytics();
    pause();
    _removeVideoObservers();
}

void QVPlayerViewController::playerSessionDidTerminate() {
    if (airPlay_) {
        airPlay_->recordAirplayStoppedAnalytics();
    }
    if (currentPlayer_) {
        currentPlayer_->pause();
    }
    if (bufferingView) {
        bufferingDidEnd();
    }
    if (playbackController_) {
        playbackController_->removeSessionConsumer(adDisplayContainer_);
        playbackController_->delegate.reset();
        playbackController_->view()->removeFromSuperview();
    }
    adDisplayContainer_.reset();
    playbackController_.reset();
    currentAdSequence_.reset();
    if (currentSession_) {
        currentSession_->terminate();
    }
    _removeVideoObservers();
    periodicTimeObservation_.reset();
    if (currentPlayer_) {
        currentPlayer_->replaceCurrentItemWithPlayerItem(nullptr);
    }
    currentSession_.reset();
    currentPlayer_.reset();
    currentPlayerItem_.reset();
    _removeStartupRing();
    if (playerLayer_) {
        playerLayer_->removeFromSuperlayer();
    }
    playerLayer_.reset();
    seekInProgress_ = false;
    isAttemptingResume_ = false;
    // A pod cut short must not silence the reports of a later playback.
    suppressPlaystateUpdates_ = false;
}

void QVPlayerViewController::_tearDownPlayerRecordingPlaystate(bool record) {
    if (record) {
        _recordPlaystateWithCompletionHandler(nullptr);
    }
    playerSessionDidTerminate();
}

void QVPlayerViewController::exitFullscreenAction() {
    controlsFadeOut_.cancel();
    _notifyVideoSessionEnd();
    _restoreIdleTimer();
    _sendVideoAction(QVAnalyticsAction::VideoStop, watchPosition(), true);
    _tearDownPlayerRecordingPlaystate(true);
    if (const auto parent = parentViewController()) {
        if (const auto host = std::dynamic_pointer_cast<QVVideoPlayerViewController>(parent)) {
            host->playerDidExit();
        }
    }
    dismissViewControllerAnimated(true, nullptr);
}

void QVPlayerViewController::_restoreIdleTimer() {
    if (!restoredIdleTimer_ && isViewLoaded()) {
        restoredIdleTimer_ = true;
        UIApplication::sharedApplication().idleTimerDisabled = false;
    }
}

bool QVPlayerViewController::_airPlayIsActive() const {
    return currentPlayer_ && currentPlayer_->externalPlaybackActive();
}

void QVPlayerViewController::_applicationDidEnterBackground() {
    // Playing on an AirPlay route, the video goes on with the app in the background.
    if (!_airPlayIsActive()) {
        _notifyVideoSessionEnd();
        _sendVideoAction(QVAnalyticsAction::VideoMultitaskExit, watchPosition(), false);
        if (playbackState() != QVPlayerPlaybackState::Casting) {
            pause();
        }
    }
    _endBackgroundTask();
    auto& application = UIApplication::sharedApplication();
    const std::weak_ptr<QVPlayerViewController> weak = sharedAs<QVPlayerViewController>();
    backgroundTask_ = application.beginBackgroundTaskWithExpirationHandler(
        weakly(weak, [](QVPlayerViewController& self) { self._endBackgroundTask(); }));
    _recordPlaystateWithCompletionHandler(
        weakly(weak, [](QVPlayerViewController& self) { self._endBackgroundTask(); }));
}

// Whichever of the report's completion and the expiry comes first ends the task, once.
void QVPlayerViewController::_endBackgroundTask() {
    if (const auto task = std::exchange(backgroundTask_, std::nullopt)) {
        UIApplication::sharedApplication().endBackgroundTask(*task);
    }
}

void QVPlayerViewController::_applicationDidBecomeActive() {
    if (!_airPlayIsActive()) {
        _notifyVideoSessionStart();
    }
}
