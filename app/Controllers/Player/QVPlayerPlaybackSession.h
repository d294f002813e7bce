#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Controllers/Player/QVPlayerResume.h"
#include "app/Controllers/Player/QVPlayerRetryBackOff.h"
#include "app/Controllers/Player/QVPlayerTimeObservation.h"
#include "app/Controllers/Player/QVPlayerTransport.h"
#include "app/Helpers/QVLatestLoad.h"
#include "platform/foundation/Cancellation.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/media/NSKeyValueObserving.h"
#include "platform/playerlibrary/PLPlaybackController.h"
#include "shared/Models/QVVideoObject.h"

class QVPlayerPlaybackSessionDelegate;

// One video's stream on this device, with no views: it builds the stream (the ad plugin's for a
// video with server-side adverts, else the system player's), observes it, drives it through its
// transport, seeks, resumes and retries it, and reports the watch position. What it starts on a
// stream (observers, a seek's completion, a retry's wait) ends with that stream's teardown or
// with the session; a watch report once sent still completes, so the last position is kept.
class QVPlayerPlaybackSession : public PLPlaybackControllerDelegate,
                                public std::enable_shared_from_this<QVPlayerPlaybackSession> {
  public:
    enum class State {
        // No stream: before the first, after a teardown, while the receiver plays.
        Idle,
        Loading,
        Ready,
        Playing,
        Paused,
        Seeking,
        // The ad plugin takes a failed stream back to where it failed.
        Resuming,
        // The failure shows; nothing retries until the network or the viewer asks.
        Failed,
        WaitingToRetry,
        Ended,
    };
    enum class Event {
        Start,
        BecameReady,
        Played,
        Paused,
        SeekBegan,
        SeekEndedPlaying,
        SeekEndedPaused,
        ResumeBegan,
        ResumeEnded,
        Failed,
        RetryScheduled,
        // The retry waiting is dropped for one at once.
        RetryCancelled,
        Ended,
        TornDown,
    };
    // Where `event` leads from `state`; an event that means nothing there leaves it.
    static State transition(State state, Event event);

    // `resumeTime`: the viewer's stored position, if any.
    QVPlayerPlaybackSession(std::shared_ptr<QVVideoObject> video, std::optional<double> resumeTime);
    ~QVPlayerPlaybackSession() override;

    // Held weakly: the screen that shows the stream.
    void setDelegate(std::weak_ptr<QVPlayerPlaybackSessionDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    State state() const { return state_; }
    const std::shared_ptr<QVVideoObject>& video() const { return video_; }
    double duration() const { return duration_; }
    double elapsedTime() const { return elapsedTime_; }
    // Where the stream goes as soon as it can seek.
    const std::optional<QVPlayerResume>& pendingResume() const { return pendingResume_; }
    // During the pre-roll no position is reported.
    bool holdsReports() const { return holdsReports_; }
    void setHoldsReports(bool holds) { holdsReports_ = holds; }
    const std::shared_ptr<AVPlayer>& player() const { return player_; }
    const std::shared_ptr<PLPlaybackController>& playbackController() const {
        return playbackController_;
    }
    bool isOnceVideo() const;

    // Builds the stream the video plays by; a video with none fails.
    void start();
    // Stops the stream where it is and stops observing it; it stays for a restart to resume.
    void stop();
    void tearDown();
    // The receiver plays the video: the stream goes and the controls drive the receiver.
    void handOverToReceiver();
    // The device plays again (the next start builds the stream).
    void takeBackFromReceiver();

    void play();
    void pause();
    void playPause();
    bool isPlaying() const;
    bool canSeek() const;
    // A seek to `seconds`, cut to a whole second; `report` reports the position chosen first.
    void seekTo(double seconds, bool report);
    // While casting a skip counts from the last position sent to the receiver until the
    // receiver reports its progress again.
    void skipBy(double offset);
    void resumeAt(double seconds);
    // Takes a pending resume (an AirPlay stop only at ready).
    void attemptResume(bool atReady);
    void externalPlaybackDidStop(QVPlayerResume::Source source);
    void forgetPendingResume() { pendingResume_.reset(); }

    // The duration and progress of the stream or of the receiver.
    void durationKnown(double duration);
    void progressTo(double seconds);

    // The position a report would carry now.
    double watchPosition() const;
    void recordPlaystate(std::function<void()> completion);
    // A dropped network shows the failure, with no automatic retry.
    void fail();
    // A reachability change or the viewer: retries at once, and the waits start again.
    void retryNow();
    // Restarts after a failure at the watch position: the ad plugin resumes its session (true),
    // else the stream is to be torn down and built again, resuming there (false).
    bool restart();
    // Media-begin is sent once, for a play that starts at the beginning.
    bool mediaBeginDue() const { return mediaBeginDue_; }
    bool takeMediaBegin();

    // The identifier of an ad pod: "preroll", "midroll<n>" or none (a break at no cue point).
    std::optional<std::string> adPodIdentifier(const std::shared_ptr<PLAdSequence>& sequence) const;
    bool hasPreroll() const;

    // PLPlaybackControllerDelegate
    void playbackControllerDidReceiveLifecycleEvent(PLPlaybackController&, const Session&,
                                                    const PLLifecycleEvent& event) override;
    void playbackControllerDidChangeDuration(PLPlaybackController&, const Session& session,
                                             double duration) override;
    void playbackControllerDidProgressTo(PLPlaybackController&, const Session&,
                                         double seconds) override;
    void playbackControllerDidEnterAdSequence(
        PLPlaybackController&, const Session&,
        const std::shared_ptr<PLAdSequence>& sequence) override;
    void playbackControllerDidEnterAd(PLPlaybackController&, const Session&,
                                      const std::shared_ptr<PLAd>& ad) override;
    void playbackControllerDidExitAdSequence(PLPlaybackController&, const Session&,
                                             const std::shared_ptr<PLAdSequence>&) override;

  private:
    std::shared_ptr<QVVideoObject> video_;
    std::weak_ptr<QVPlayerPlaybackSessionDelegate> delegate_;
    State state_ = State::Idle;
    std::optional<QVPlayerResume> pendingResume_;
    double duration_ = 0;
    double elapsedTime_ = 0;
    // While seeking, where to (what the viewer chose while the report goes).
    double seekTime_ = 0;
    // Only the last seek's completion ends the seek; a teardown overtakes it too.
    QVLatestLoad seeks_;
    // While casting, where the last seek sent the receiver until it reports its progress again:
    // skips count from there, as the elapsed time still shows where it was.
    std::optional<double> sentToReceiver_;
    bool holdsReports_ = false;
    bool mediaBeginDue_;

    std::shared_ptr<PLPlaybackController> playbackController_;
    std::shared_ptr<PLPlaybackSessionConsumer> adDisplay_;
    std::shared_ptr<PLPlaybackSession> currentSession_;
    std::shared_ptr<AVPlayer> player_;
    std::shared_ptr<AVPlayerItem> playerItem_;
    std::shared_ptr<AVPlayerLayer> playerLayer_;
    std::optional<QVPlayerTimeObservation> timeObservation_;
    // Chosen with each stream (the device's player before the first); it acts on the stream the
    // members above hold now, nothing once that is torn down.
    std::unique_ptr<QVPlayerTransport> transport_;
    // Stream observers, held with the objects they observe so each is removed from its own.
    struct StreamObservers {
        std::vector<NSKeyValueObservation> keyValue;
        std::vector<NSNotificationCenter::Observation> notifications;
    };
    std::optional<StreamObservers> observers_;
    QVPlayerRetryBackOff backOff_;
    Cancellation automaticRetry_;

    void _on(Event event);
    template <typename Fn>
    auto _weakly(Fn fn);
    template <typename Fn>
    void _tell(Fn fn) const;
    bool _isCasting() const;
    void _buildOnceStream();
    void _buildVideoCloudStream();
    void _ready();
    void _establish(const std::shared_ptr<PLPlaybackSession>& session);
    void _observeStream();
    void _seekEnded(bool finished);
    void _streamDidFail();
    std::shared_ptr<PLPlaybackSession> _session() const;
};

// What the player's screen does for its stream's session.
class QVPlayerPlaybackSessionDelegate {
  public:
    using State = QVPlayerPlaybackSession::State;

    virtual void playbackSessionDidChangeState(State from, State to) = 0;
    // What shows the ad plugin's own controls (over the screen's ad overlay).
    virtual std::shared_ptr<PLPlaybackSessionConsumer> playbackSessionAdDisplay() = 0;
    // The stream's picture joins the screen: the ad plugin's view, or the system player's layer.
    virtual void playbackSessionDidBuildAdStream(const std::shared_ptr<UIView>& view) = 0;
    virtual void playbackSessionDidBuildPlayerLayer(
        const std::shared_ptr<AVPlayerLayer>& layer) = 0;
    virtual bool playbackSessionIsCasting() const = 0;
    // The stream's player changed (a new session of the ad plugin).
    virtual void playbackSessionDidChangePlayer() = 0;
    virtual void playbackSessionBecameReady() = 0;
    // The failure is to show; `retrying`: the stream failed and retries by itself, behind a
    // failure that may show already.
    virtual void playbackSessionDidFail(bool retrying) = 0;
    // A retry's wait is over.
    virtual void playbackSessionRetryIsDue() = 0;
    // A retry the viewer or the network asked for.
    virtual void playbackSessionRetryNow() = 0;
    // The ad plugin has resumed the stream: before the stream's new player is taken on (the
    // failure it recovers from goes), and after, when it plays again.
    virtual void playbackSessionWillResume() = 0;
    virtual void playbackSessionDidResume() = 0;
    virtual void playbackSessionDurationKnown(double duration) = 0;
    virtual void playbackSessionDidProgressTo(double seconds) = 0;
    virtual void bufferingDidBegin() = 0;
    virtual void bufferingDidEnd() = 0;
    // Named as the cast handover's calls on the player: one answer serves both.
    virtual void videoDidEnd() = 0;
    virtual void updatePlayPauseState() = 0;
    virtual void adSequenceDidBegin(const std::shared_ptr<PLAdSequence>& sequence) = 0;
    virtual void adDidBegin(const std::shared_ptr<PLAd>& ad) = 0;
    virtual void adSequenceDidEnd(const std::shared_ptr<PLAdSequence>& sequence) = 0;

  protected:
    ~QVPlayerPlaybackSessionDelegate() = default;
};
