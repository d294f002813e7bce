/*
 * Drives one video's playback: it builds either an ad-plugin stream (Once) or a plain HLS AVPlayer
 * stream (VideoCloud), observes it, and reports to a weakly held delegate. A state machine,
 * transition, is moved by _on, which tells the delegate of each real change. Play, pause and seek
 * go to a swappable transport: the device player, the ad plugin, or the cast receiver after
 * handOverToReceiver. Progress, seek targets and stored resumes feed watchPosition, which reports
 * and restarts use. Stream failures schedule a retry with back-off, and tearDown ends everything
 * for the stream and returns to Idle.
 */
#include "app/Controllers/Player/QVPlayerPlaybackSession.h"

#include <algorithm>
#include <cmath>

#include "app/Controllers/Player/QVPlayerAdPluginTransport.h"
#include "app/Controllers/Player/QVPlayerCastTransport.h"
#include "app/Controllers/Player/QVPlayerDeviceTransport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Weakly.h"
#include "platform/media/ASIdentifierManager.h"
#include "platform/media/AVPlayerItem.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/playerlibrary/PLPlaybackManager.h"
#include "platform/playerlibrary/PLPlaybackSession.h"
#include "shared/Categories/NSURL+QVPathPlaceholders.h"
#include "shared/DataManagers/QVContentDataManager.h"

using State = QVPlayerPlaybackSession::State;
using Event = QVPlayerPlaybackSession::Event;

// A pure mapping from state and event to the next state; an event that does not apply in the
// current state leaves it unchanged. For example BecameReady from Loading gives Ready, but from
// Playing stays Playing. stream marks the states that have a stream, the only ones Ended applies
// to.
State QVPlayerPlaybackSession::transition(State state, Event event) {
    const bool stream = state == State::Loading || state == State::Ready ||
                        state == State::Playing || state == State::Paused ||
                        state == State::Seeking || state == State::Ended;
    switch (event) {
        case Event::Start:
            return State::Loading;
        case Event::TornDown:
            return State::Idle;
        case Event::BecameReady:
            return state == State::Loading ? State::Ready : state;
        // The rate moves a stream that stands ready; a seek or a load plays when it is done.
        case Event::Played:
            return state == State::Ready || state == State::Paused ? State::Playing : state;
        case Event::Paused:
            return state == State::Ready || state == State::Playing ? State::Paused : state;
        // The receiver seeks too, with no stream here; a failed stream seeks nowhere.
        case Event::SeekBegan:
            return state == State::Failed || state == State::WaitingToRetry ||
                           state == State::Resuming
                       ? state
                       : State::Seeking;
        case Event::SeekEndedPlaying:
            return state == State::Seeking ? State::Playing : state;
        case Event::SeekEndedPaused:
            return state == State::Seeking ? State::Paused : state;
        case Event::ResumeBegan:
            // Every state but Idle enters Resuming, so a restart made during a failure or a seek
            // goes straight to it.
            return state == State::Idle ? state : State::Resuming;
        case Event::ResumeEnded:
            return state == State::Resuming ? State::Playing : state;
        // A failure while a retry waits leaves the retry waiting.
        case Event::Failed:
            return state == State::WaitingToRetry ? state : State::Failed;
        case Event::RetryScheduled:
            return State::WaitingToRetry;
        // A cancelled retry leaves the session Failed until a new stream starts; outside
        // WaitingToRetry nothing changes.
        case Event::RetryCancelled:
            return state == State::WaitingToRetry ? State::Failed : state;
        case Event::Ended:
            return stream ? State::Ended : state;
    }
    // Reached only for an event value outside the enum's named cases.
    return state;
}

// mediaBeginDue_ is true only without a resume time or with 0; resumeTime 42 makes it false. A
// resume time of any value, 0 included, is stored as a Viewer resume.
QVPlayerPlaybackSession::QVPlayerPlaybackSession(std::shared_ptr<QVVideoObject> video,
                                                 std::optional<double> resumeTime)
    : video_(std::move(video)),
      mediaBeginDue_(resumeTime.value_or(0) == 0),
      transport_(std::make_unique<QVPlayerDeviceTransport>(player_)) {
    if (resumeTime) {
        pendingResume_ = QVPlayerResume{*resumeTime, QVPlayerResume::Source::Viewer};
    }
}

// The delegate is dropped first, so the TornDown change made by tearDown is not reported to it.
QVPlayerPlaybackSession::~QVPlayerPlaybackSession() {
    delegate_.reset();
    tearDown();
}

// Binds a callback to a weak reference to this session, so callbacks held by the player,
// notifications or timers do not keep it alive; weak_from_this needs the session to be owned by a
// shared_ptr.
template <typename Fn>
auto QVPlayerPlaybackSession::_weakly(Fn fn) {
    return weakly(weak_from_this(), std::move(fn));
}

template <typename Fn>
void QVPlayerPlaybackSession::_tell(Fn fn) const {
    // With no delegate left, the message is dropped.
    if (const auto delegate = delegate_.lock()) {
        fn(*delegate);
    }
}

// The delegate is told only when the state really changes, so an event that does not apply causes
// no notification.
void QVPlayerPlaybackSession::_on(Event event) {
    const State from = state_;
    state_ = transition(from, event);
    if (state_ != from) {
        _tell([&](QVPlayerPlaybackSessionDelegate& delegate) {
            delegate.playbackSessionDidChangeState(from, state_);
        });
    }
}

bool QVPlayerPlaybackSession::_isCasting() const {
    const auto delegate = delegate_.lock();
    // With no delegate the session counts as not casting.
    return delegate && delegate->playbackSessionIsCasting();
}

bool QVPlayerPlaybackSession::isOnceVideo() const {
    return video_->playbackType() == QVVideoPlaybackType::Once;
}

// MARK: building the stream

void QVPlayerPlaybackSession::start() {
    switch (video_->playbackType()) {
        case QVVideoPlaybackType::Once:
            _on(Event::Start);
            _buildOnceStream();
            break;
        case QVVideoPlaybackType::VideoCloud:
            _on(Event::Start);
            _buildVideoCloudStream();
            break;
        default:
            // Other playback types never reach Loading: the session fails at once and reports a
            // zero duration.
            fail();
            durationKnown(0);
            break;
    }
}

// The controller reports back to this session as its delegate, the delegate's ad display consumes
// its sessions, and its view goes to the delegate. The AVPlayer is learnt only later, in
// _establish.
void QVPlayerPlaybackSession::_buildOnceStream() {
    auto& manager = PLPlaybackManager::sharedManager();
    playbackController_ =
        manager.createPlaybackController(manager.createAdInsertionSessionProvider());
    playbackController_->delegate = weak_from_this();
    playbackController_->allowsExternalPlayback = true;
    // From here transport calls go through the ad plugin; player_ is still empty.
    transport_ = std::make_unique<QVPlayerAdPluginTransport>(playbackController_, player_);
    _tell([&](QVPlayerPlaybackSessionDelegate& delegate) {
        // adDisplay_ is set only while a delegate exists; without one no ad display is attached.
        adDisplay_ = delegate.playbackSessionAdDisplay();
        playbackController_->addSessionConsumer(adDisplay_);
        delegate.playbackSessionDidBuildAdStream(playbackController_->view());
        delegate.bufferingDidBegin();
    });

    const auto& rendition = video_->videoRenditions;
    // The advertising identifier is put into the URL; an absent URL at any level fails the stream,
    // after the delegate was already told that buffering began.
    const auto url =
        rendition && rendition->once && rendition->once->url
            ? qv_urlWithDeviceId(*rendition->once->url,
                                 ASIdentifierManager::sharedManager().advertisingIdentifier())
            : std::nullopt;
    if (!url) {
        fail();
        return;
    }
    playbackController_->setVideos({PLVideo::videoWithURL(*url)});
    playbackController_->play();
}

void QVPlayerPlaybackSession::_buildVideoCloudStream() {
    // The old observation goes first, as it is bound to the player about to be replaced.
    timeObservation_.reset();
    const auto& rendition = video_->videoRenditions;
    if (!rendition || !rendition->videoCloud || !rendition->videoCloud->hlsUrl) {
        fail();
        return;
    }
    playerItem_ = AVPlayerItem::playerItemWithURL(*rendition->videoCloud->hlsUrl);
    player_ = AVPlayer::playerWithPlayerItem(playerItem_);
    transport_ = std::make_unique<QVPlayerDeviceTransport>(player_);
    // Fires every 1000/1000 = 1 second; a non-numeric time is skipped.
    timeObservation_.emplace(
        player_, CMTime::make(1000, 1000),
        _weakly([](QVPlayerPlaybackSession& session, CMTime time) {
            if (time.isNumeric()) {
                session.progressTo(static_cast<double>(time.value / time.timescale));
            }
        }));
    playerLayer_ = AVPlayerLayer::playerLayerWithPlayer(player_);
    _tell([&](QVPlayerPlaybackSessionDelegate& delegate) {
        delegate.playbackSessionDidBuildPlayerLayer(playerLayer_);
    });
    // durationKnown also calls _establish, which, with no plugin session, keeps the player just
    // built and starts observing it; a missing duration passes NaN, which durationKnown ignores.
    durationKnown(video_->duration.value_or(NAN));
    player_->play();
}

void QVPlayerPlaybackSession::_establish(const std::shared_ptr<PLPlaybackSession>& session) {
    // A plugin session replaces the current one and supplies player and item, after the old
    // observers are dropped; a null session keeps the player already held.
    if (session) {
        observers_.reset();
        currentSession_ = session;
        player_ = session->player();
        playerItem_ = player_ ? player_->currentItem() : nullptr;
        _tell([](QVPlayerPlaybackSessionDelegate& delegate) {
            delegate.playbackSessionDidChangePlayer();
        });
    }
    if (player_) {
        player_->allowsExternalPlayback = true;
        player_->usesExternalPlaybackWhileExternalScreenIsActive = true;
    }
    _observeStream();
}

// Registrations gather in a fresh set that replaces observers_ only at the end; with no player or
// item nothing is observed. The Initial option makes each key-value observer fire at once with the
// current value.
void QVPlayerPlaybackSession::_observeStream() {
    observers_.reset();
    if (!player_ || !playerItem_) {
        return;
    }
    StreamObservers observers;
    const unsigned options = NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial;
    observers.keyValue.push_back(playerItem_->addObserver(
        "playbackBufferEmpty", options,
        _weakly([](QVPlayerPlaybackSession& session, const NSKeyValueChange& change) {
            if (change.boolValue()) {
                session._tell([](auto& delegate) { delegate.bufferingDidBegin(); });
            }
        })));
    observers.keyValue.push_back(playerItem_->addObserver(
        "playbackLikelyToKeepUp", options,
        _weakly([](QVPlayerPlaybackSession& session, const NSKeyValueChange& change) {
            if (change.boolValue()) {
                session._tell([](auto& delegate) { delegate.bufferingDidEnd(); });
            }
        })));
    // Each rate change, the first call included, maps to Played or Paused; transition ignores both
    // outside Ready, Playing and Paused.
    observers.keyValue.push_back(player_->addObserver(
        "rate", options, _weakly([](QVPlayerPlaybackSession& session, const NSKeyValueChange&) {
            session._on(session.isPlaying() ? Event::Played : Event::Paused);
            session._tell([](auto& delegate) { delegate.updatePlayPauseState(); });
        })));
    auto& centre = NSNotificationCenter::defaultCenter();
    observers.notifications.push_back(centre.observe(
        AVPlayerItemFailedToPlayToEndTimeNotification, playerItem_,
        _weakly([](QVPlayerPlaybackSession& session, const NSNotification&) { session.fail(); })));
    // Only plain streams observe status and the item's end; for Once videos the ad plugin's
    // lifecycle events report ready, end and failure instead.
    if (!isOnceVideo()) {
        observers.keyValue.push_back(playerItem_->addObserver(
            "status", options,
            _weakly([](QVPlayerPlaybackSession& session, const NSKeyValueChange& change) {
                const auto status = static_cast<AVPlayerItemStatus>(change.longValue());
                if (status == AVPlayerItemStatus::Failed) {
                    session._streamDidFail();
                } else if (status == AVPlayerItemStatus::ReadyToPlay) {
                    session._ready();
                }
            })));
        observers.notifications.push_back(
            centre.observe(AVPlayerItemDidPlayToEndTimeNotification, playerItem_,
                           _weakly([](QVPlayerPlaybackSession& session, const NSNotification&) {
                               session._on(Event::Ended);
                               session._tell([](auto& delegate) { delegate.videoDidEnd(); });
                           })));
    }
    observers_ = std::move(observers);
}

// Loading becomes Ready, then the current rate moves it at once to Playing or Paused.
// attemptResume(true) lets a resume waiting for ready, AirPlay's among them, apply now.
void QVPlayerPlaybackSession::_ready() {
    _on(Event::BecameReady);
    _on(isPlaying() ? Event::Played : Event::Paused);
    _tell([](QVPlayerPlaybackSessionDelegate& delegate) { delegate.playbackSessionBecameReady(); });
    attemptResume(true);
}

// MARK: teardown

void QVPlayerPlaybackSession::stop() {
    // Unlike tearDown, this keeps the player and stream; it only pauses and stops observing.
    pause();
    // Each registration is bound to the object it observes, so this never reaches another.
    observers_.reset();
}

// The plugin loses its delegate and view before its session terminates, and observers go before
// the item is removed, so the teardown's own changes reach no handler of this session.
void QVPlayerPlaybackSession::tearDown() {
    // What was under way for this stream ends with it: a retry waiting, a seek's completion.
    automaticRetry_.cancel();
    seeks_.start();
    if (player_) {
        player_->pause();
    }
    if (playbackController_) {
        if (adDisplay_) {
            playbackController_->removeSessionConsumer(adDisplay_);
        }
        playbackController_->delegate.reset();
        playbackController_->view()->removeFromSuperview();
    }
    adDisplay_.reset();
    playbackController_.reset();
    if (currentSession_) {
        currentSession_->terminate();
    }
    observers_.reset();
    timeObservation_.reset();
    if (player_) {
        player_->replaceCurrentItemWithPlayerItem(nullptr);
    }
    currentSession_.reset();
    player_.reset();
    playerItem_.reset();
    if (playerLayer_) {
        playerLayer_->removeFromSuperlayer();
    }
    playerLayer_.reset();
    // A pod cut short must not silence the reports of a later playback.
    holdsReports_ = false;
    // TornDown always gives Idle, so the delegate hears this change unless the session was already
    // Idle.
    _on(Event::TornDown);
}

// The local stream goes entirely; from here transport calls reach the receiver through the cast
// controller, and a seek still moves Idle to Seeking.
void QVPlayerPlaybackSession::handOverToReceiver() {
    tearDown();
    transport_ = std::make_unique<QVPlayerCastTransport>();
}

// A pod on the receiver counts as a pre-roll, whose end may never come here.
void QVPlayerPlaybackSession::takeBackFromReceiver() {
    sentToReceiver_.reset();
    holdsReports_ = false;
    // The device transport follows player_, which stays empty after handOverToReceiver until a
    // stream is built; sentToReceiver_ is cleared so skips count from local progress.
    transport_ = std::make_unique<QVPlayerDeviceTransport>(player_);
}

// MARK: transport

void QVPlayerPlaybackSession::play() {
    transport_->play();
}

void QVPlayerPlaybackSession::pause() {
    transport_->pause();
}

void QVPlayerPlaybackSession::playPause() {
    // Asks the current transport, so it toggles alike on the device and on the receiver.
    if (isPlaying()) {
        pause();
    } else {
        play();
    }
}

bool QVPlayerPlaybackSession::isPlaying() const {
    return transport_->isPlaying();
}

bool QVPlayerPlaybackSession::canSeek() const {
    return transport_->canSeek();
}

void QVPlayerPlaybackSession::seekTo(double seconds, bool report) {
    // Traced: seekTo(93.7, true) enters Seeking, reports 93.7, then seeks to 93; while Seeking,
    // watchPosition answers 93. When casting, 93 is kept so a skip made before the receiver's next
    // progress starts from it rather than from a stale elapsed time.
    const double target = std::trunc(seconds);
    _on(Event::SeekBegan);
    // The report carries what the viewer chose, before it is cut to whole seconds.
    seekTime_ = seconds;
    if (report) {
        recordPlaystate(nullptr);
    }
    seekTime_ = target;
    if (_isCasting()) {
        sentToReceiver_ = target;
    }
    // Starting afresh cuts off the completion of any seek still under way, as in tearDown, so only
    // the newest seek reaches _seekEnded.
    seeks_.start();
    transport_->seekToTime(
        target, seeks_.continuation(_weakly([](QVPlayerPlaybackSession& session, bool finished) {
            session._seekEnded(finished);
        })));
}

// A seek that could not be made still ends, so the controls work again; it plays nothing.
void QVPlayerPlaybackSession::_seekEnded(bool finished) {
    if (finished) {
        play();
    }
    // The state follows the transport afterwards: Playing if it plays, otherwise Paused.
    _on(isPlaying() ? Event::SeekEndedPlaying : Event::SeekEndedPaused);
    _tell([](QVPlayerPlaybackSessionDelegate& delegate) { delegate.updatePlayPauseState(); });
}

void QVPlayerPlaybackSession::skipBy(double offset) {
    // Counts from the target last sent to the receiver if no progress came since, else from the
    // elapsed time. At 10 s with duration 120, skipBy(-30) seeks to 0 and skipBy(200) to 120; max
    // keeps the upper bound at 0 or above, as clamp requires.
    const double from = sentToReceiver_.value_or(elapsedTime_);
    seekTo(std::clamp(from + offset, 0.0, std::max(duration_, 0.0)), false);
}

void QVPlayerPlaybackSession::resumeAt(double seconds) {
    pause();
    // A transport answering false falls back to an unreported seek; the device transport always
    // answers false.
    if (!transport_->resumeAtTime(seconds)) {
        seekTo(seconds, false);
    }
}

// A stop on an AirPlay route waits for the next ready; a pod's end passes it by.
void QVPlayerPlaybackSession::attemptResume(bool atReady) {
    // A Viewer resume applies whenever the transport can seek, and otherwise waits for a later
    // attempt. An AirPlay resume is tried only at ready, and is dropped if it cannot seek even
    // then.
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
    // Cleared before resuming, so it is applied only once.
    pendingResume_.reset();
    resumeAt(position);
}

void QVPlayerPlaybackSession::externalPlaybackDidStop(QVPlayerResume::Source source) {
    // A stored position not used yet is where the viewer is, and it resumes at pod ends too.
    if (pendingResume_ && pendingResume_->source == QVPlayerResume::Source::Viewer) {
        return;
    }
    // An AirPlay stop still waiting keeps waiting for its ready.
    if (pendingResume_ && pendingResume_->source == QVPlayerResume::Source::AirPlay) {
        source = QVPlayerResume::Source::AirPlay;
    }
    // Otherwise the current watch position is stored; a cast stop at 250 s with nothing stored
    // stores 250 with that source.
    pendingResume_ = QVPlayerResume{watchPosition(), source};
}

// MARK: progress and reports

void QVPlayerPlaybackSession::durationKnown(double duration) {
    // A non-finite duration, such as NaN for an unknown one, is ignored entirely: nothing is told
    // and nothing is established again.
    if (!std::isfinite(duration)) {
        return;
    }
    duration_ = duration;
    _tell([duration](QVPlayerPlaybackSessionDelegate& delegate) {
        delegate.playbackSessionDurationKnown(duration);
    });
    // Re-establishes with the current plugin session, or with none, which keeps the session's own
    // player and observes it afresh.
    _establish(currentSession_);
}

void QVPlayerPlaybackSession::progressTo(double seconds) {
    if (!std::isfinite(seconds)) {
        return;
    }
    elapsedTime_ = seconds;
    // Fresh progress supersedes any target sent to the receiver; backOff_ gets the position too,
    // and _streamDidFail later asks it for a delay at the elapsed time.
    sentToReceiver_.reset();
    backOff_.progressTo(seconds);
    _tell([seconds](QVPlayerPlaybackSessionDelegate& delegate) {
        delegate.playbackSessionDidProgressTo(seconds);
    });
}

double QVPlayerPlaybackSession::watchPosition() const {
    // The order is a stored Viewer resume, then the seek target while Seeking, then the elapsed
    // time, capped at a positive duration. Elapsed 130 with duration 120 gives 120; with duration
    // 0 it stays 130.
    const bool stored = pendingResume_ && pendingResume_->source == QVPlayerResume::Source::Viewer;
    const double position =
        stored ? pendingResume_->position : (state_ == State::Seeking ? seekTime_ : elapsedTime_);
    return duration_ > 0 ? std::min(position, duration_) : position;
}

void QVPlayerPlaybackSession::recordPlaystate(std::function<void()> completion) {
    // completion runs on every path: at once when reports are held or skipped, otherwise from
    // finally once the submission settles.
    const auto finish = [completion] {
        if (completion) {
            completion();
        }
    };
    if (holdsReports_) {
        finish();
        return;
    }
    const auto item = player_ ? player_->currentItem() : nullptr;
    const auto time = item ? item->currentTime() : CMTime{};
    // The receiver's position needs no local stream.
    if (!_isCasting() && (!time.isNumeric() || time.seconds() < 1.0)) {
        finish();
        return;
    }
    // A failed report is dropped, not repeated: the next one carries a newer position anyway.
    QVContentDataManager::submitUserHistoryForVideo(video_, watchPosition())
        .then([](const std::shared_ptr<QVUserHistoryRecords>&) {
            NSNotificationCenter::defaultCenter().postNotificationName(kQVUserHistoryDidUpdate);
        })
        .finally(finish);
}

bool QVPlayerPlaybackSession::takeMediaBegin() {
    // The first call answers whether playback began at the start and clears the flag; every later
    // call answers false.
    return std::exchange(mediaBeginDue_, false);
}

// MARK: failures and retries

void QVPlayerPlaybackSession::fail() {
    // A failure with no automatic retry: the delegate gets false, where _streamDidFail passes true
    // after scheduling one.
    _on(Event::Failed);
    _tell(
        [](QVPlayerPlaybackSessionDelegate& delegate) { delegate.playbackSessionDidFail(false); });
}

// A stream that keeps failing is not fetched again and again at once; the viewer sees the
// failure at once meanwhile, with its retry and the way out.
void QVPlayerPlaybackSession::_streamDidFail() {
    // Any earlier retry is cancelled first, so only one ever waits.
    automaticRetry_.cancel();
    const double delay = backOff_.delayAfterFailureAt(elapsedTime_);
    // The timer only tells the delegate a retry is due; the session rebuilds nothing itself.
    automaticRetry_ = RunLoop::main().performAfterDelay(
        delay, _weakly([](QVPlayerPlaybackSession& session) {
            session._tell([](QVPlayerPlaybackSessionDelegate& delegate) {
                delegate.playbackSessionRetryIsDue();
            });
        }),
        "QVPlayer.automaticRetry");
    // From Playing this passes Failed on to WaitingToRetry, and the delegate hears both changes;
    // if already WaitingToRetry, both events leave the state as it is.
    _on(Event::Failed);
    _on(Event::RetryScheduled);
    _tell([](QVPlayerPlaybackSessionDelegate& delegate) { delegate.playbackSessionDidFail(true); });
}

// The viewer's retry: the waiting one is cancelled, WaitingToRetry falls back to Failed, and the
// back-off starts over before the delegate is asked to retry.
void QVPlayerPlaybackSession::retryNow() {
    automaticRetry_.cancel();
    _on(Event::RetryCancelled);
    backOff_.reset();
    _tell([](QVPlayerPlaybackSessionDelegate& delegate) { delegate.playbackSessionRetryNow(); });
}

// An ad-plugin stream resumes in place at the whole-second watch position and returns true,
// staying Resuming until the plugin's resume completes. Otherwise the position is stored as a
// Viewer resume for the next stream and false is returned; a watch position of 61.8 stores 61.
bool QVPlayerPlaybackSession::restart() {
    const double position = std::trunc(watchPosition());
    if (isOnceVideo() && playbackController_) {
        _on(Event::ResumeBegan);
        resumeAt(position);
        return true;
    }
    pendingResume_ = QVPlayerResume{position, QVPlayerResume::Source::Viewer};
    if (!isOnceVideo() && player_) {
        player_->replaceCurrentItemWithPlayerItem(nullptr);
    }
    return false;
}

// MARK: the ad plugin

void QVPlayerPlaybackSession::playbackControllerDidReceiveLifecycleEvent(
    PLPlaybackController&, const Session&, const PLLifecycleEvent& event) {
    const auto& type = event.eventType;
    if (type == kPLLifecycleEventReady) {
        _ready();
    } else if (type == kPLLifecycleEventEnd) {
        _on(Event::Ended);
        _tell([](QVPlayerPlaybackSessionDelegate& delegate) { delegate.videoDidEnd(); });
    } else if (type == kPLLifecycleEventFail) {
        // A stream failure schedules a retry; a failed resume (next branch) only fails.
        _streamDidFail();
    } else if (type == kPLLifecycleEventResumeFail) {
        fail();
    } else if (type == kPLLifecycleEventResumeComplete) {
        _tell([](QVPlayerPlaybackSessionDelegate& delegate) {
            delegate.playbackSessionWillResume();
        });
        // The resumed session may bring a new player, so it is established and observed before
        // Resuming ends and playback starts again.
        _establish(event.session);
        _on(Event::ResumeEnded);
        play();
        _tell([](QVPlayerPlaybackSessionDelegate& delegate) {
            delegate.updatePlayPauseState();
            delegate.playbackSessionDidResume();
        });
    }
}

void QVPlayerPlaybackSession::playbackControllerDidChangeDuration(PLPlaybackController&,
                                                                  const Session& session,
                                                                  double duration) {
    // The session is adopted only along with a finite duration; NaN leaves the earlier session and
    // player in place.
    if (!std::isfinite(duration)) {
        return;
    }
    currentSession_ = session;
    durationKnown(duration);
}

void QVPlayerPlaybackSession::playbackControllerDidProgressTo(PLPlaybackController&, const Session&,
                                                              double seconds) {
    progressTo(seconds);
}

void QVPlayerPlaybackSession::playbackControllerDidEnterAdSequence(
    PLPlaybackController&, const Session&, const std::shared_ptr<PLAdSequence>& sequence) {
    _tell(
        [&](QVPlayerPlaybackSessionDelegate& delegate) { delegate.adSequenceDidBegin(sequence); });
}

void QVPlayerPlaybackSession::playbackControllerDidEnterAd(PLPlaybackController&, const Session&,
                                                           const std::shared_ptr<PLAd>& ad) {
    _tell([&](QVPlayerPlaybackSessionDelegate& delegate) { delegate.adDidBegin(ad); });
}

void QVPlayerPlaybackSession::playbackControllerDidExitAdSequence(
    PLPlaybackController&, const Session&, const std::shared_ptr<PLAdSequence>& sequence) {
    _tell([&](QVPlayerPlaybackSessionDelegate& delegate) { delegate.adSequenceDidEnd(sequence); });
}

// Ready may come before the duration that establishes the session.
std::shared_ptr<PLPlaybackSession> QVPlayerPlaybackSession::_session() const {
    if (currentSession_) {
        return currentSession_;
    }
    return playbackController_ ? playbackController_->currentSession() : nullptr;
}

bool QVPlayerPlaybackSession::hasPreroll() const {
    // Only a Once video's plugin session can have a pre-roll: one or more cue points at time 0.
    const auto session = _session();
    if (!isOnceVideo() || !session || !session->video()) {
        return false;
    }
    return !session->video()->cuePoints.cuePointsAtTime(CMTime::make(0, 1)).empty();
}

std::optional<std::string> QVPlayerPlaybackSession::adPodIdentifier(
    const std::shared_ptr<PLAdSequence>& sequence) const {
    // A null sequence or one starting at 0 is the pre-roll. Mid-rolls are numbered from 1 either
    // way: with a pre-roll cue index 1 is midroll1, without one index 0 is, hence the +1; index 2
    // with a pre-roll gives midroll2.
    if (!sequence || (sequence->beginTime.isNumeric() && sequence->beginTime.value == 0)) {
        return "preroll";
    }
    const auto session = _session();
    if (!session || !session->video()) {
        return std::nullopt;
    }
    const auto index = session->video()->cuePoints.indexOfFirstCuePointAtTime(sequence->beginTime);
    // No cue point at the pod's start time gives no identifier.
    if (!index) {
        return std::nullopt;
    }
    return "midroll" + std::to_string(*index + (hasPreroll() ? 0 : 1));
}
