#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Cancellation.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/NSKeyValueObserving.h"
#include "platform/playerlibrary/PLEventOrder.h"
#include "platform/playerlibrary/PLPlaybackControllerDelegate.h"
#include "platform/playerlibrary/PLPlaybackSession.h"
#include "platform/playerlibrary/PLSessionProvider.h"
#include "platform/ui/UIView.h"

// Plays videos through sessions its provider makes, and tells its delegate and session
// consumers what happens, each on a later turn of the main run loop. The delegate is held
// weakly and read when a callback is delivered, so a delegate cleared or gone meanwhile hears
// nothing; callbacks about a session that has been terminated are dropped when delivered.
// Event order (see PLEventOrder, fixed when the controller is made): advance to the session;
// when its stream is ready, Ready and duration-changed; the breaks as the stream reaches them
// (enter sequence, enter ad, exit ad ..., exit sequence); progress of content; End at the end;
// Fail when the stream fails. A resume answers ResumeComplete or ResumeFail.
class PLPlaybackController : public std::enable_shared_from_this<PLPlaybackController> {
  public:
    static constexpr double kProgressInterval = 0.5;
    using ViewStrategy = std::function<std::shared_ptr<UIView>(const std::shared_ptr<UIView>&,
                                                               PLPlaybackController&)>;

    PLPlaybackController(std::shared_ptr<PLSessionProvider> provider, PLEventOrder order,
                         const ViewStrategy& viewStrategy);
    ~PLPlaybackController();
    PLPlaybackController(const PLPlaybackController&) = delete;
    PLPlaybackController& operator=(const PLPlaybackController&) = delete;

    std::weak_ptr<PLPlaybackControllerDelegate> delegate;
    // Given to each session's player.
    bool allowsExternalPlayback = false;
    const PLEventOrder eventOrder;

    // The video view (as the view strategy made it); it shows the current session's player.
    const std::shared_ptr<UIView>& view() const { return view_; }

    void addSessionConsumer(const std::shared_ptr<PLPlaybackSessionConsumer>& consumer);
    void removeSessionConsumer(const std::shared_ptr<PLPlaybackSessionConsumer>& consumer);
    std::size_t sessionConsumerCount() const { return consumers_.size(); }

    // Plays the first video from its start (the others are not used).
    void setVideos(std::vector<std::shared_ptr<PLVideo>> videos);
    void play();
    void pause();
    // Goes on from content time `seconds` (every break at or before it counts as played): on the
    // current session, or on a new one when it has failed (or PLEventOrder says so).
    void resumeVideoAtTime(double seconds, bool autoplay);

    const std::shared_ptr<PLPlaybackSession>& currentSession() const { return session_; }

    // The ad plugin's seek: allowed once the session is ready, its pre-roll has played and no
    // break plays. A refused seek is logged (see PLEventOrder for its completion).
    bool pluginCanSeekNow() const;
    void pluginSeekToTime(double seconds, std::function<void(bool finished)> completion);

    // Callbacks posted and not yet delivered.
    std::size_t queuedCallbackCount() const { return queued_; }

  private:
    struct Resume {
        double seconds;
        bool autoplay;
    };
    using Delivery = std::function<void(PLPlaybackControllerDelegate&, PLPlaybackController&)>;

    std::shared_ptr<PLSessionProvider> provider_;
    std::shared_ptr<UIView> videoView_;
    std::shared_ptr<UIView> view_;
    std::vector<std::shared_ptr<PLPlaybackSessionConsumer>> consumers_;
    std::vector<std::shared_ptr<PLVideo>> videos_;
    Cancellation sessionRequest_;
    std::shared_ptr<PLPlaybackSession> session_;
    NSKeyValueObservation itemStatus_;
    NSNotificationCenter::Observation endObservation_;
    std::shared_ptr<AVPlayerTimeObserver> timeObserver_;
    std::optional<Resume> pendingResume_;
    std::optional<std::size_t> openBreak_;
    std::optional<std::size_t> openAd_;
    bool wantsPlay_ = false;
    bool ready_ = false;
    bool prerollPlayed_ = true;
    std::size_t queued_ = 0;

    void _makeSession(std::optional<Resume> resume);
    void _establish(std::shared_ptr<PLPlaybackSession> session, std::optional<Resume> resume);
    void _detachSession();
    void _itemStatusChanged(AVPlayerItemStatus status);
    void _streamTimeChanged();
    void _closeBreak();
    void _seekForResume(Resume resume);
    void _deliver(const std::shared_ptr<PLPlaybackSession>& session, Delivery delivery);
    void _deliverLifecycle(const char* type, const std::shared_ptr<PLPlaybackSession>& session,
                           std::optional<NSError> error = std::nullopt);
};
