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
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Player/QVPlayerOverlayView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIApplicationNotifications.h"
#include "platform/foundation/Weakly.h"
#include "platform/media/AVAudioSession.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/playerlibrary/PLAdDisplayContainer.h"
#include "platform/ui/UIPassthroughView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/Helpers/QVAppParamsHelper.h"

namespace {

constexpr QVTextStyle kTimeTextStyle = QVTextStyle::SmallCentred;

// Keeps the system player's layer on the video view's bounds at every layout.
class QVPlayerVideoView : public UIView {
  public:
    using UIView::UIView;
    std::weak_ptr<CALayer> playerLayer;

    void layoutSubviews() override {
        UIView::layoutSubviews();
        if (const auto layer = playerLayer.lock()) {
            layer->setFrame(bounds());
        }
    }
};

std::shared_ptr<UILabel> makeLabel(const std::string& identifier) {
    auto label = std::make_shared<UILabel>();
    label->accessibilityIdentifier = identifier;
    return label;
}

std::shared_ptr<UIButton> makeButton(const std::string& identifier, const std::string& image) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->accessibilityIdentifier = identifier;
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return button;
}

// The skip buttons name their 30 seconds: the bundle has no picture for them.
std::shared_ptr<UIButton> makeSkipButton(const std::string& identifier, const std::string& title) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->accessibilityIdentifier = identifier;
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    return button;
}

constexpr UIViewAutoresizing kCentred =
    UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
    UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin;

}  // namespace

QVPlayerViewController::QVPlayerViewController(std::shared_ptr<QVVideoRequest> request,
                                               std::optional<double> resumeTime)
    : castOwner_(std::make_shared<QVPlayerCastOwner>()),
      request_(std::move(request)),
      session_(std::make_shared<QVPlayerPlaybackSession>(request_->video, resumeTime)) {}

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

UIInterfaceOrientationMask QVPlayerViewController::supportedInterfaceOrientations() const {
    return UIInterfaceOrientationMaskLandscape;
}

bool QVPlayerViewController::prefersStatusBarHidden() const {
    return hidesStatusBar_ && currentState_ == QVPlayerContentState::Content;
}

void QVPlayerViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    _layoutControls();
    _layoutExternalPlayback();
    session_->setDelegate(sharedAs<QVPlayerViewController>());
    UIApplication::sharedApplication().idleTimerDisabled = true;
    _notifyVideoSessionStart();
    AVAudioSession::sharedInstance().setCategory(AVAudioSessionCategoryPlayback);
    _registerObservers();
    _registerExternalPlaybackObservers();
    initialisePlayer();
}

void QVPlayerViewController::_layoutControls() {
    const auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    root->setClipsToBounds(true);
    const auto bounds = root->bounds();
    const auto flexible = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;

    videoPlaybackView = std::make_shared<QVPlayerVideoView>(bounds);
    videoPlaybackView->accessibilityIdentifier = "videoPlaybackView";
    videoPlaybackView->autoresizingMask = flexible;
    videoPlaybackView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        sharedAs<QVPlayerViewController>(), &QVPlayerViewController::playerTappedAction));
    root->addSubview(videoPlaybackView);

    // Only what the ad plugin draws takes touches, the rest reaches the video.
    adControlsOverlayView = std::make_shared<UIPassthroughView>(bounds);
    adControlsOverlayView->accessibilityIdentifier = "adControlsOverlayView";
    adControlsOverlayView->autoresizingMask = flexible;
    root->addSubview(adControlsOverlayView);

    // Keeps the status bar legible over an advert.
    adPlaybackStatusBarUnderlayView =
        std::make_shared<UIView>(CGRect{0, 0, bounds.size.width, kStatusBarHeight});
    adPlaybackStatusBarUnderlayView->accessibilityIdentifier = "adPlaybackStatusBarUnderlayView";
    adPlaybackStatusBarUnderlayView->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    adPlaybackStatusBarUnderlayView->userInteractionEnabled = false;
    adPlaybackStatusBarUnderlayView->setBackgroundColor(
        QVStyleHelper::playerAdBannerOverlayColor());
    root->addSubview(adPlaybackStatusBarUnderlayView);

    bufferingView = std::make_shared<UIView>(CGRect{0, 0, 80, 80});
    bufferingView->accessibilityIdentifier = "bufferingView";
    bufferingView->userInteractionEnabled = false;
    bufferingView->setCenter({bounds.size.width / 2, bounds.size.height / 2});
    bufferingView->autoresizingMask = kCentred;
    bufferingView->setHidden(true);
    loadingAnimationView = QVBaseView::make<QVLoadingAnimationView>(bufferingView->bounds());
    loadingAnimationView->accessibilityIdentifier = "loadingAnimationView";
    loadingAnimationView->setHidden(true);
    bufferingView->addSubview(loadingAnimationView);
    root->addSubview(bufferingView);

    const bool pad = isPad();
    const CGFloat barHeight = pad ? 63 : 56;
    bottomContainerBar = std::make_shared<UIView>(
        CGRect{0, bounds.size.height - barHeight, bounds.size.width, barHeight});
    bottomContainerBar->accessibilityIdentifier = "bottomContainerBar";
    bottomContainerBar->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin;
    bottomContainerBar->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    root->addSubview(bottomContainerBar);

    videoControlsView = std::make_shared<UIView>(bottomContainerBar->bounds());
    videoControlsView->accessibilityIdentifier = "videoControlsView";
    videoControlsView->autoresizingMask = flexible;
    bottomContainerBar->addSubview(videoControlsView);

    const CGFloat side = 44;
    const CGFloat middle = (barHeight - side) / 2;
    const CGFloat width = bounds.size.width;
    const CGFloat leading = QVStyleHelper::playerControlsLeadingIndent();
    const CGFloat closeWidth = QVStyleHelper::playerControlsCloseButtonWidth();
    exitFullscreenButton = makeButton("exitFullscreenButton", "ic_close");
    exitFullscreenButton->setFrame({leading, middle, closeWidth, side});
    const CGFloat skipLeft = leading + closeWidth;
    rewindButton = makeSkipButton("rewindButton", "-30");
    rewindButton->setFrame({skipLeft, middle, side, side});
    playPauseButton = makeButton("playPauseButton", "btn_play");
    playPauseButton->setImage(UIImage::imageNamed("btn_pause"), UIControlStateSelected);
    playPauseButton->setFrame({skipLeft + side, middle, side, side});
    fastForwardButton = makeSkipButton("fastForwardButton", "+30");
    fastForwardButton->setFrame({skipLeft + 2 * side, middle, side, side});
    const CGFloat timesLeft = skipLeft + 3 * side + 8;
    elapsedTimeLabel = makeLabel("elapsedTimeLabel");
    elapsedTimeLabel->setFrame({timesLeft, middle, 64, side});
    durationLabel = makeLabel("durationLabel");
    durationLabel->setFrame({width - 72, middle, 64, side});
    durationLabel->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
    progressSlider = std::make_shared<QVPlayerScrubber>(
        CGRect{timesLeft + 72, middle, width - timesLeft - 152, side});
    progressSlider->accessibilityIdentifier = "progressSlider";
    progressSlider->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    progressSlider->continuous = true;
    progressSlider->setThumbImage(UIImage::imageNamed("ic_circle_scrubber"), UIControlStateNormal);
    adCountLabel = makeLabel("adCountLabel");
    adCountLabel->setFrame({timesLeft, middle, width - timesLeft - 8, side});
    adCountLabel->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    for (const auto& control : std::vector<std::shared_ptr<UIView>>{
             rewindButton, playPauseButton, fastForwardButton, elapsedTimeLabel, progressSlider,
             durationLabel, adCountLabel}) {
        videoControlsView->addSubview(control);
    }
    // On the bar itself, beside the controls: suspending them must leave a way out.
    bottomContainerBar->addSubview(exitFullscreenButton);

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

    // Touches near its top and bottom edges pass to the video and the controls beneath.
    errorView = std::make_shared<QVPlayerOverlayView>(bounds);
    errorView->accessibilityIdentifier = "errorView";
    errorView->autoresizingMask = flexible;
    errorView->setBackgroundColor(QVStyleHelper::playerErrorPanelColor());
    errorMessageLabel = makeLabel("errorMessageLabel");
    errorMessageLabel->setFrame({24, bounds.size.height / 2 - 40, bounds.size.width - 48, 80});
    errorMessageLabel->autoresizingMask = UIViewAutoresizingFlexibleWidth |
                                          UIViewAutoresizingFlexibleTopMargin |
                                          UIViewAutoresizingFlexibleBottomMargin;
    errorMessageLabel->numberOfLines = 0;
    errorMessageLabel->setTextAlignment(NSTextAlignment::Center);
    errorMessageLabel->userInteractionEnabled = true;
    errorMessageLabel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        self, &QVPlayerViewController::errorMessageAction));
    errorView->addSubview(errorMessageLabel);
    errorIconView = std::make_shared<UIImageView>(
        CGRect{bounds.size.width / 2 - 22, bounds.size.height / 2 - 72, 44, 44});
    errorIconView->accessibilityIdentifier = "errorIconView";
    errorIconView->contentMode = UIViewContentMode::ScaleAspectFit;
    errorIconView->autoresizingMask = kCentred;
    errorView->addSubview(errorIconView);
    root->insertSubviewBelow(errorView, bottomContainerBar.get());

    _setControlsVisible(false);
    setCurrentState(QVPlayerContentState::Ad);
    _clearAdCount();
    setErrorState(QVPlayerErrorState::None);
    _setElapsedTime(0);
    _renderCuePoints();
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
    if (!NetworkReachabilityManager::sharedManager().isReachable()) {
        session_->fail();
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
    if (mode != QVPlayerPlaybackState::Once) {
        bufferingDidBegin();
    }
    if (mode == QVPlayerPlaybackState::VideoCloud) {
        progressSlider->setTickMarkPercentages({});
    }
    session_->start();
}

// MARK: the session's stream on screen

void QVPlayerViewController::playbackSessionDidChangeState(State, State) {
    _updateSliderEnabled();
    const bool seeking = seekInProgress();
    rewindButton->setEnabled(!seeking);
    fastForwardButton->setEnabled(!seeking);
}

std::shared_ptr<PLPlaybackSessionConsumer> QVPlayerViewController::playbackSessionAdDisplay() {
    return std::make_shared<PLAdDisplayContainer>(adControlsOverlayView,
                                                  std::vector<std::shared_ptr<UIView>>{});
}

void QVPlayerViewController::playbackSessionDidBuildAdStream(const std::shared_ptr<UIView>& view) {
    view->setFrame(videoPlaybackView->bounds());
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
        session_->setHoldsReports(true);
    }
    if (identifier) {
        _sendVideoAction(QVAnalyticsAction::AdPodStart, videoElapsedTime(), true,
                         {{"ad-pod", *identifier}});
    }
}

void QVPlayerViewController::adDidBegin(const std::shared_ptr<PLAd>& ad) {
    _setAdCount(ad);
    ++adsDelivered_;
    _sendVideoAction(QVAnalyticsAction::AdStart, videoElapsedTime(), true);
}

void QVPlayerViewController::adSequenceDidEnd(const std::shared_ptr<PLAdSequence>& sequence) {
    setCurrentState(QVPlayerContentState::Content);
    // Reports may go out again before the resume seeks, so the pending position is reported.
    session_->setHoldsReports(false);
    session_->attemptResume(false);
    if (session_->hasPreroll()) {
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
    session_->recordPlaystate(nullptr);
}

// MARK: failures

// The viewer sees the failure at once, with its retry and the way out, while the automatic
// retries go on behind the panel.
void QVPlayerViewController::playbackSessionDidFail(bool retrying) {
    if (retrying && errorState_ == QVPlayerErrorState::Playback) {
        return;
    }
    _failedToPlayToEndOfTime();
}

void QVPlayerViewController::playbackSessionRetryIsDue() {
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
    if (!NetworkReachabilityManager::sharedManager().isReachable()) {
        session_->fail();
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
    if (isAttemptingResume()) {
        return;
    }
    bufferingDidBegin();
    if (session_->restart()) {
        return;
    }
    if (session_->isOnceVideo()) {
        initialisePlayer();
        return;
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
        session_->retryNow();
    }
}

// MARK: teardown and exit

void QVPlayerViewController::playerSessionDidStop() {
    airPlay_->recordAirplayStoppedAnalytics();
    session_->stop();
}

void QVPlayerViewController::playerSessionDidTerminate() {
    if (airPlay_) {
        airPlay_->recordAirplayStoppedAnalytics();
    }
    if (bufferingView) {
        bufferingDidEnd();
    }
    currentAdSequence_.reset();
    session_->tearDown();
    _removeStartupRing();
}

void QVPlayerViewController::_tearDownPlayerRecordingPlaystate(bool record) {
    if (record) {
        recordPlaystate();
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
    return currentPlayer() && currentPlayer()->externalPlaybackActive();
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
    session_->recordPlaystate(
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
