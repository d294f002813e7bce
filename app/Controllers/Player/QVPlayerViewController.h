/*
 * Plays one video full-screen by wrapping a playback session that owns the player, its state,
 * seeks, resumes and retries. The session reports back through the delegate callbacks, and most of
 * the controller's timing and state getters read through to `session_` rather than keeping copies.
 * The controller also hosts the AirPlay, cast and up-next helpers; it holds each by shared
 * pointer, and they call back through the private host methods. Control appearance comes from two
 * fields, `currentState_` (content or advert) and `errorState_` (which panel covers the video),
 * and both setters recompute the slider, the transport buttons and the panel. Analytics sends are
 * skipped while a cast receiver reports playback itself.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Controllers/Player/QVPlayerAirPlayHost.h"
#include "app/Controllers/Player/QVPlayerCastHost.h"
#include "app/Controllers/Player/QVPlayerPlaybackSession.h"
#include "app/Controllers/Player/QVPlayerResume.h"
#include "app/Controllers/Player/QVPlayerState.h"
#include "app/Controllers/Player/QVPlayerUpNextHost.h"
#include "app/Views/Player/QVPlayerLoadingView.h"
#include "app/Views/Player/QVPlayerScrubber.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "platform/foundation/Cancellation.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/MPVolumeView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Models/QVVideoRequest.h"

// The posted name string is identical to the constant's identifier.
inline constexpr const char* kQVPlayerBecameReadyNotification = "kQVPlayerBecameReadyNotification";

// Only held through shared pointers below, so a forward declaration is enough here.
class QVPlayerAirPlayMonitor;
class QVPlayerCastHandover;
class QVPlayerUpNextPresenter;

// The full-screen player of one video: it shows the stream its playback session plays (with
// server-side adverts through the player library, or a plain HLS stream on the system player),
// its controls, ad pods, error panel and the play analytics, and hands the video to a cast
// receiver or an AirPlay route and back.
class QVPlayerViewController : public QVBaseViewController,
                               public QVPlayerPlaybackSessionDelegate,
                               public QVPlayerAirPlayHost,
                               public QVPlayerCastHost,
                               public QVPlayerUpNextHost {
  public:
    // Seconds moved by one rewind or fast-forward tap: `rewindAction` passes -30 and
    // `fastForwardAction` passes +30 to `scrubToRelativeTime`.
    static constexpr double kSkipInterval = 30;
    // Seconds after a tap or a slider release before the scheduled fade-out hides the controls.
    static constexpr double kControlsFadeDelay = 3;
    // Length of the controls' fade in and out, and of the ad overlay's move that runs in the same
    // animation.
    static constexpr double kFadeDuration = 0.3;
    static constexpr CGFloat kStatusBarHeight = 20;

    // `resumeTime`: the viewer's stored position, if any.
    QVPlayerViewController(std::shared_ptr<QVVideoRequest> request,
                           std::optional<double> resumeTime);
    ~QVPlayerViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool prefersStatusBarHidden() const override;
    UIStatusBarAnimation preferredStatusBarUpdateAnimation() const override {
        return UIStatusBarAnimation::Fade;
    }

    const std::shared_ptr<QVVideoRequest>& request() const { return request_; }
    // Dereferences `request_` without a check, so the request must stay non-null for the
    // controller's whole life.
    std::shared_ptr<QVVideoObject> video() const override { return request_->video; }
    // The stream: its state, seeks, resumes and retries.
    const std::shared_ptr<QVPlayerPlaybackSession>& session() const { return session_; }

    QVPlayerPlaybackState playbackState() const;
    QVPlayerContentState currentState() const override { return currentState_; }
    QVPlayerErrorState errorState() const { return errorState_; }
    // Where the stream goes as soon as it can seek.
    const std::optional<QVPlayerResume>& pendingResume() const { return session_->pendingResume(); }
    double videoDuration() const override { return session_->duration(); }
    double videoElapsedTime() const override { return session_->elapsedTime(); }
    // Derived from the session's state on each call, so there is no local flag to keep in step;
    // `_updateSliderEnabled` reads it.
    bool seekInProgress() const { return session_->state() == State::Seeking; }
    bool isAttemptingResume() const { return session_->state() == State::Resuming; }
    bool suppressPlaystateUpdates() const { return session_->holdsReports(); }
    // Only peeks at the flag, whereas `_notifyMediaBegin` consumes it through `takeMediaBegin`.
    bool shouldSendMediaBeginEvent() const { return session_->mediaBeginDue(); }
    // Zero until `_notifyVideoSessionStart` stamps it from the clock.
    double videoSessionStartTime() const override { return videoSessionStartTime_; }
    const std::shared_ptr<AVPlayer>& currentPlayer() const override { return session_->player(); }
    const std::shared_ptr<PLPlaybackController>& playbackController() const {
        return session_->playbackController();
    }

    void initialisePlayer();
    void play() override;
    void pause() override;
    void playPause() override;
    bool canSeek() const;
    // `seconds` is in the slider's own units; `sliderDraggedAction` passes the released slider
    // value with `updatingPlaystate` true.
    void scrubToTime(double seconds, bool updatingPlaystate);
    void scrubToRelativeTime(double offset);
    void resumeAtTime(double seconds);
    void videoDidEnd() override;
    void bufferingDidBegin() override;
    void bufferingDidEnd() override;
    void playerSessionDidStop();
    void playerSessionDidTerminate();

    // Controls.
    void setCurrentState(QVPlayerContentState state) override;
    // `None` only hides the panel; any other state fills in and shows the message and icon for
    // that state.
    void setErrorState(QVPlayerErrorState state) override;
    // Geoblocked: only the bottom bar and its close button stay.
    void suspendControls();
    void fadeInControls();
    // Does nothing while external playback wants the controls kept on screen.
    void fadeOutControls() override;

    // Targets.
    void playPauseAction();
    void rewindAction();
    void fastForwardAction();
    void exitFullscreenAction() override;
    // Reads only the phase of the first touch in the event.
    void sliderDraggedAction(UISlider* sender, const UIEvent* event);
    void errorMessageAction();
    // Toggles the controls: if the bottom bar is not fully opaque, they are shown and a fade-out
    // is scheduled; otherwise they are hidden at once.
    void playerTappedAction();

    // Views, from the nib (accessibility identifiers carry the same names).
    std::shared_ptr<UIView> videoPlaybackView, videoControlsView, bottomContainerBar,
        adControlsOverlayView, adPlaybackStatusBarUnderlayView, bufferingView, errorView;
    std::shared_ptr<QVLoadingAnimationView> loadingAnimationView;
    // The start-up ring; made anew each time the player starts a stream.
    std::shared_ptr<QVPlayerLoadingView> initialLoadingView;
    // `playPauseButton` shows the pause image while selected, so its selected flag mirrors whether
    // the session is playing.
    std::shared_ptr<UIButton> rewindButton, playPauseButton, fastForwardButton,
        exitFullscreenButton;
    // `adCountLabel` is visible only in the advert state and starts empty.
    std::shared_ptr<UILabel> elapsedTimeLabel, durationLabel, adCountLabel, errorMessageLabel;
    std::shared_ptr<UIImageView> errorIconView;
    // Its value is in seconds of video: it is set from the elapsed time and handed back to
    // `scrubToTime` as seconds.
    std::shared_ptr<QVPlayerScrubber> progressSlider;
    // The style table's indent before the close button and the button's width, set on load.
    std::shared_ptr<NSLayoutConstraint> bottomBarLeadingConstraint, closeButtonWidthConstraint;

    // The identifier of an ad pod: "preroll", "midroll<n>" or none (a break at no cue point).
    std::optional<std::string> adPodIdentifier(
        const std::shared_ptr<PLAdSequence>& sequence) const {
        // Delegates entirely to the session.
        return session_->adPodIdentifier(sequence);
    }

    // Casting, AirPlay and up next (QVPlayerViewControllerExternalPlayback.cpp).
    std::shared_ptr<UILabel> externalPlaybackLabel;
    std::shared_ptr<UIView> airplayContainerView, castButtonView, upNextContainerView;
    std::shared_ptr<MPVolumeView> airplayView;
    std::shared_ptr<UIButton> castClickthroughButton;
    // The nib's width while a device can be cast to, else 0.
    std::shared_ptr<NSLayoutConstraint> castButtonWidthConstraint;
    const std::shared_ptr<QVPlayerCastHandover>& castHandover() const { return castHandover_; }
    const std::shared_ptr<QVPlayerAirPlayMonitor>& airPlay() const { return airPlay_; }
    const std::shared_ptr<QVPlayerUpNextPresenter>& upNext() const { return upNext_; }
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

  private:
    // QVPlayerExternalPlaybackHost
    double watchPosition() const override;
    bool isCasting() const override;
    // Cancels any pending fade-out and shows the controls, so they stay until something hides
    // them.
    void holdControls() override;
    void setExternalPlaybackMessage(const std::optional<std::string>& message) override;
    void externalPlaybackDidStop(QVPlayerResume::Source source) override;
    // QVPlayerAirPlayHost
    bool wirelessRouteActive() const override;
    void stopCasting() override;
    // QVPlayerCastHost
    const std::shared_ptr<QVPlayerCastOwner>& castOwner() const override { return castOwner_; }
    void endAirPlay() override;
    void handOverToReceiver() override;
    void takeBackFromReceiver() override;
    void forgetPendingResume() override;
    void durationKnown(double duration) override;
    void progressTo(double seconds) override;
    void updatePlayPauseState() override;
    void setClickthroughButtonHidden(bool hidden) override;
    void setCastButtonOffered(bool offered) override;
    void adSequenceDidBegin(const std::shared_ptr<PLAdSequence>& sequence) override;
    void adDidBegin(const std::shared_ptr<PLAd>& ad) override;
    void adSequenceDidEnd(const std::shared_ptr<PLAdSequence>& sequence) override;
    void showReceiverAd(const std::shared_ptr<PLAdSequence>& sequence,
                        const std::shared_ptr<PLAd>& ad) override;
    // QVPlayerUpNextHost
    Views upNextViews() override;
    void recordPlaystate() override;

    std::shared_ptr<QVPlayerCastOwner> castOwner_;
    std::shared_ptr<QVPlayerCastHandover> castHandover_;
    std::shared_ptr<QVPlayerAirPlayMonitor> airPlay_;
    std::shared_ptr<QVPlayerUpNextPresenter> upNext_;
    CGFloat originalCastButtonWidth_ = 0;
    void _layoutExternalPlayback();
    void _registerExternalPlaybackObservers();
    // When true, `fadeOutControls` leaves the controls visible.
    bool _externalPlaybackKeepsControls() const;

    // QVPlayerPlaybackSessionDelegate
    void playbackSessionDidChangeState(State from, State to) override;
    std::shared_ptr<PLPlaybackSessionConsumer> playbackSessionAdDisplay() override;
    void playbackSessionDidBuildAdStream(const std::shared_ptr<UIView>& view) override;
    void playbackSessionDidBuildPlayerLayer(const std::shared_ptr<AVPlayerLayer>& layer) override;
    bool playbackSessionIsCasting() const override { return isCasting(); }
    void playbackSessionDidChangePlayer() override;
    void playbackSessionBecameReady() override;
    void playbackSessionDidFail(bool retrying) override;
    void playbackSessionRetryIsDue() override;
    void playbackSessionRetryNow() override;
    void playbackSessionWillResume() override;
    void playbackSessionDidResume() override;
    void playbackSessionDurationKnown(double duration) override;
    void playbackSessionDidProgressTo(double seconds) override;

    std::shared_ptr<QVVideoRequest> request_;
    std::shared_ptr<QVPlayerPlaybackSession> session_;
    double videoSessionStartTime_ = 0;
    // True from the Began phase of a slider touch until its Ended or Cancelled phase.
    bool isSliderEngaged_ = false;
    // Set to the inverse of the controls' visibility; a playback error clears it so the status bar
    // shows over the panel.
    bool hidesStatusBar_ = false;
    bool restoredIdleTimer_ = false;
    // Sent as "num-ads-delivered" when an ad pod ends.
    long adsDelivered_ = 0;
    // `_setUpControls` moves this to `Ad` straight away, so transport controls start hidden until
    // content is reported.
    QVPlayerContentState currentState_ = QVPlayerContentState::Content;
    QVPlayerErrorState errorState_ = QVPlayerErrorState::None;
    // The pod whose adverts `_setAdCount` numbers; while it is null the count label is left
    // unchanged.
    std::shared_ptr<PLAdSequence> currentAdSequence_;
    std::vector<NSNotificationCenter::Observation> observations_;
    // Handle of the pending delayed fade-out; taps, slider touches and `holdControls` cancel it,
    // and `_scheduleControlFadeOut` replaces it.
    Cancellation controlsFadeOut_;
    std::optional<UIBackgroundTaskIdentifier> backgroundTask_;

    void _setUpControls();
    void _renderCuePoints();
    void _beginStartupRing();
    void _startupRingDidStall();
    void _finishStartupRing();
    // Drops the ring entirely, so the next `_beginStartupRing` builds a fresh one.
    void _removeStartupRing();
    // The start-up ring runs and has not stalled: the buffering spinner stays behind it.
    bool _startupRingLoading() const;
    void _registerObservers();
    void _playVideo();
    void _placeExternalPlaybackLabel();
    void _retryVideoPlayback();
    void _restartPlayback();
    void _recoverFromFailure();
    void _fadeOutFailure(std::function<void(bool)> completion);
    void _failedToPlayToEndOfTime();
    void _tearDownPlayerRecordingPlaystate(bool record);
    void _applicationDidEnterBackground();
    void _applicationDidBecomeActive();
    bool _airPlayIsActive() const;
    void _endBackgroundTask();
    void _restoreIdleTimer();
    void _setControlsVisible(bool visible);
    void _placeAdOverlay(bool controlsVisible);
    void _scheduleControlFadeOut();
    void _setElapsedTime(double seconds);
    void _updateElapsedTimeLabel();
    void _setAdCount(const std::shared_ptr<PLAd>& ad);
    void _clearAdCount();
    void _updateSliderEnabled();
    void _updateTransportControls();
    // Formats through the shared display helper, so the elapsed and duration labels use the same
    // clock format.
    std::string _timeText(double seconds) const;

    // Play analytics.
    bool _externalPlaybackHandlesAnalytics() const;
    void _notifyVideoSessionStart();
    void _notifyVideoSessionEnd();
    void _notifyMediaBegin();
    // `extra` defaults to an empty JSON object; `populateParameters` adds the action's standard
    // fields on top of it.
    void _sendVideoAction(QVAnalyticsAction action, double position, bool withUpNext,
                          const QVAnalyticsParameters& extra = nlohmann::json::object());
    // `identifier` is the pod name from `adPodIdentifier`, such as "preroll".
    void _sendAdPodEnd(const std::string& identifier);
};
