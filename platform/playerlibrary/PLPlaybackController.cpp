/*
 * Plays one session at a time. It asks the provider for a session for the first video, then
 * watches that session's player item and player, turning item status, periodic time ticks and
 * end-of-item into lifecycle, duration, progress and ad-break callbacks. Break state is derived
 * from stream time on each tick; openBreak_ and openAd_ hold the break and advert last announced,
 * so enter and exit callbacks fire only when they change. Every callback goes through _deliver,
 * which posts it to the main run loop and drops it if the controller is gone or the session has
 * been terminated. A new session replaces the old one by closing any open break, detaching the
 * observers and terminating the old session.
 */
#include "platform/playerlibrary/PLPlaybackController.h"

#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/foundation/Weakly.h"
#include "platform/media/AVError.h"
#include "platform/media/AVPlayerLayer.h"

namespace {

// Tolerance in seconds when stream times are compared with break and advert boundaries.
constexpr double kEpsilon = 1e-6;

// The library's video view: the session's player layer fills it.
class PLVideoView : public UIView {
  public:
    // The player layer starts with no player; _establish gives it each session's player.
    PLVideoView() {
        accessibilityIdentifier = "playbackControllerView";
        layer()->addSublayer(video);
    }
    void layoutSubviews() override {
        UIView::layoutSubviews();
        // Keeps the player layer the same size as the view whenever the view is laid out.
        video->setFrame(bounds());
    }

    const std::shared_ptr<AVPlayerLayer> video = AVPlayerLayer::playerLayerWithPlayer(nullptr);
};

}  // namespace

PLPlaybackController::PLPlaybackController(std::shared_ptr<PLSessionProvider> provider,
                                           PLEventOrder order, const ViewStrategy& viewStrategy)
    : eventOrder(order),
      provider_(std::move(provider)),
      videoView_(std::make_shared<PLVideoView>()) {
    // A strategy may wrap the video view in another view; if it returns null, the bare video view
    // is used.
    view_ = viewStrategy ? viewStrategy(videoView_, *this) : videoView_;
    if (!view_) {
        view_ = videoView_;
    }
}

PLPlaybackController::~PLPlaybackController() {
    // Observers are detached before the session is terminated, the same order _establish uses when
    // it replaces a session.
    _detachSession();
    if (session_) {
        session_->terminate();
    }
}

void PLPlaybackController::addSessionConsumer(
    const std::shared_ptr<PLPlaybackSessionConsumer>& consumer) {
    // Null and duplicate consumers are ignored, so each consumer hears each callback once.
    if (consumer && std::find(consumers_.begin(), consumers_.end(), consumer) == consumers_.end()) {
        consumers_.push_back(consumer);
    }
}

void PLPlaybackController::removeSessionConsumer(
    const std::shared_ptr<PLPlaybackSessionConsumer>& consumer) {
    // Removing a consumer that was never added changes nothing.
    std::erase(consumers_, consumer);
}

void PLPlaybackController::setVideos(std::vector<std::shared_ptr<PLVideo>> videos) {
    videos_ = std::move(videos);
    // An empty list or a null first video makes no session; only the first video is ever played.
    if (!videos_.empty() && videos_.front()) {
        _makeSession(std::nullopt);
    }
}

// The outcome arrives through the callbacks below. Failures become ResumeFail when a resume asked
// for the session, and Fail otherwise.
void PLPlaybackController::_makeSession(std::optional<Resume> resume) {
    const auto video = videos_.empty() ? nullptr : videos_.front();
    if (!video) {
        // Delivered with no session, because none has been made for this video.
        _deliverLifecycle(resume ? kPLLifecycleEventResumeFail : kPLLifecycleEventFail, nullptr,
                          AVErrorMake(AVErrorUnknown, "there is no video to play"));
        return;
    }
    // The callbacks get only a weak reference to the controller, from weak_from_this.
    sessionRequest_ = provider_->makeSession(
        video,
        weakly(
            weak_from_this(),
            [resume](PLPlaybackController& controller, std::shared_ptr<PLPlaybackSession> session) {
                controller._establish(std::move(session), resume);
            }),
        weakly(weak_from_this(), [resume](PLPlaybackController& controller, const NSError& error) {
            LOG_WARNING("player library: no session: {}", error.localizedDescription());
            // The failure is reported against the current session, which may be an older one or
            // null.
            controller._deliverLifecycle(
                resume ? kPLLifecycleEventResumeFail : kPLLifecycleEventFail, controller.session_,
                error);
        }));
}

// The time observer must be removed from the player that added it, so this has to run before
// session_ changes.
void PLPlaybackController::_detachSession() {
    itemStatus_.invalidate();
    endObservation_.cancel();
    if (session_ && timeObserver_) {
        session_->player()->removeTimeObserver(timeObserver_);
    }
    timeObserver_ = nullptr;
}

void PLPlaybackController::_establish(std::shared_ptr<PLPlaybackSession> session,
                                      std::optional<Resume> resume) {
    // The open break belongs to the old session; closing it first sends its exit callbacks while
    // session_ still holds the breaks that the indexes refer to.
    if (openBreak_) {
        _closeBreak();
    }
    _detachSession();
    if (session_) {
        session_->terminate();
    }
    session_ = std::move(session);
    ready_ = false;
    // A resume carried here waits until the new item is ready; _itemStatusChanged then seeks for
    // it.
    pendingResume_ = resume;
    const auto& breaks = session_->breaks();
    // With no breaks, or a first break after content time 0, there is no pre-roll and plugin seeks
    // need not wait. With a break at 0 the flag stays false until that break is closed or passed.
    prerollPlayed_ = breaks.empty() || breaks.front().timeOffset > kEpsilon;
    const auto& player = session_->player();
    player->allowsExternalPlayback = allowsExternalPlayback;
    // videoView_ only ever holds the PLVideoView built in the constructor, so the cast holds.
    static_cast<PLVideoView&>(*videoView_).video->player = player;

    _deliver(session_, [session = session_](PLPlaybackControllerDelegate& delegate,
                                            PLPlaybackController& controller) {
        delegate.playbackControllerDidAdvanceToPlaybackSession(controller, session);
    });
    const auto item = player->currentItem();
    // Item status drives Ready and Fail; the end notification is limited to this item.
    itemStatus_ = item->addObserver(
        "status", NSKeyValueObservingOptionNew,
        weakly(
            weak_from_this(), [](PLPlaybackController& controller, const NSKeyValueChange& change) {
                controller._itemStatusChanged(static_cast<AVPlayerItemStatus>(change.longValue()));
            }));
    endObservation_ = NSNotificationCenter::defaultCenter().observe(
        AVPlayerItemDidPlayToEndTimeNotification, item,
        weakly(weak_from_this(), [](PLPlaybackController& controller, const NSNotification&) {
            // The open break is closed first, so its exit callbacks precede End.
            if (controller.openBreak_) {
                controller._closeBreak();
            }
            controller._deliverLifecycle(kPLLifecycleEventEnd, controller.session_);
        }));
    // Ticks every kProgressInterval (0.5 s) and drives progress and break tracking.
    timeObserver_ = player->addPeriodicTimeObserverForInterval(
        CMTime::makeWithSeconds(kProgressInterval),
        weakly(weak_from_this(),
               [](PLPlaybackController& controller, CMTime) { controller._streamTimeChanged(); }));
    // A resume starts playback itself after its seek, and only when autoplay asks for it, so
    // play() is not called here for one.
    if (wantsPlay_ && !resume) {
        player->play();
    }
}

void PLPlaybackController::_itemStatusChanged(AVPlayerItemStatus status) {
    // Any change to Failed is reported; a pending resume is consumed, so it fails as a resume.
    if (status == AVPlayerItemStatus::Failed) {
        const auto error = session_->player()->currentItem()->error();
        if (auto resume = std::exchange(pendingResume_, std::nullopt)) {
            _deliverLifecycle(kPLLifecycleEventResumeFail, session_, error);
        } else {
            _deliverLifecycle(kPLLifecycleEventFail, session_, error);
        }
        return;
    }
    // ready_ makes the Ready handling run once per session, even if ReadyToPlay is reported again.
    if (status != AVPlayerItemStatus::ReadyToPlay || ready_) {
        return;
    }
    ready_ = true;
    // A pending resume replaces the usual sequence: Ready is sent only with resumeSendsReady, the
    // seek follows, and no duration-changed is sent.
    if (auto resume = std::exchange(pendingResume_, std::nullopt)) {
        if (eventOrder.resumeSendsReady) {
            _deliverLifecycle(kPLLifecycleEventReady, session_);
        }
        _seekForResume(*resume);
        return;
    }
    const auto sendDuration = [this] {
        const auto duration = session_->contentDuration();
        if (duration) {
            _deliver(session_,
                     [session = session_, value = *duration](PLPlaybackControllerDelegate& delegate,
                                                             PLPlaybackController& controller) {
                         delegate.playbackControllerDidChangeDuration(controller, session, value);
                     });
        }
    };
    // With the defaults the order is Ready, duration-changed, then the first stream-time check,
    // which may enter the pre-roll; each flag moves its own callback ahead of Ready. ready_ is
    // already true here, so the early check is not skipped.
    if (eventOrder.prerollBeforeReady) {
        _streamTimeChanged();
    }
    if (eventOrder.durationBeforeReady) {
        sendDuration();
    }
    _deliverLifecycle(kPLLifecycleEventReady, session_);
    if (!eventOrder.durationBeforeReady) {
        sendDuration();
    }
    if (!eventOrder.prerollBeforeReady) {
        _streamTimeChanged();
    }
}

void PLPlaybackController::_streamTimeChanged() {
    // Does nothing before Ready or while the player's time is not numeric.
    if (!session_ || !ready_) {
        return;
    }
    const auto time = session_->player()->currentTime();
    if (!time.isNumeric()) {
        return;
    }
    const double stream = time.seconds();
    const auto inBreak = session_->breakAtStreamTime(stream);
    if (!inBreak) {
        if (openBreak_) {
            _closeBreak();
        }
        // Outside every break, the pre-roll counts as played once stream time reaches its end: a
        // 30 s pre-roll at stream 0 counts as played from stream 29.999999.
        if (!session_->breaks().empty() && !prerollPlayed_) {
            const auto& first = session_->breaks().front();
            prerollPlayed_ = stream + kEpsilon >= first.streamOffset + first.duration;
        }
        _deliver(session_,
                 [session = session_, value = session_->contentTimeAtStreamTime(stream)](
                     PLPlaybackControllerDelegate& delegate, PLPlaybackController& controller) {
                     delegate.playbackControllerDidProgressTo(controller, session, value);
                 });
        return;
    }
    const auto& adBreak = session_->breaks()[*inBreak];
    // Moving straight from one break into another closes the first before the second is entered.
    if (openBreak_ != inBreak) {
        if (openBreak_) {
            _closeBreak();
        }
        openBreak_ = inBreak;
        _deliver(session_,
                 [session = session_, sequence = adBreak.sequence](
                     PLPlaybackControllerDelegate& delegate, PLPlaybackController& controller) {
                     delegate.playbackControllerDidEnterAdSequence(controller, session, sequence);
                 });
    }
    // Finds the advert by adding durations from the break's stream offset: adverts of 10 s and 20
    // s in a break at stream 100 give advert 0 below 110 and advert 1 from within kEpsilon of 110
    // onward.
    std::size_t ad = 0;
    for (double end = adBreak.streamOffset; ad < adBreak.sequence->ads.size(); ++ad) {
        end += adBreak.sequence->ads[ad]->duration.seconds();
        if (stream < end - kEpsilon) {
            break;
        }
    }
    // A stream time past the summed advert durations stays on the last advert.
    ad = std::min(ad, adBreak.sequence->ads.size() - 1);
    // The exit of the previous advert is posted before the entry of the new one.
    if (openAd_ != ad) {
        if (openAd_) {
            _deliver(session_,
                     [session = session_, left = adBreak.sequence->ads[*openAd_]](
                         PLPlaybackControllerDelegate& delegate, PLPlaybackController& controller) {
                         delegate.playbackControllerDidExitAd(controller, session, left);
                     });
        }
        openAd_ = ad;
        _deliver(session_,
                 [session = session_, entered = adBreak.sequence->ads[ad]](
                     PLPlaybackControllerDelegate& delegate, PLPlaybackController& controller) {
                     delegate.playbackControllerDidEnterAd(controller, session, entered);
                 });
    }
}

void PLPlaybackController::_closeBreak() {
    // Requires an open break. It sends the exit of the open advert, if any, then the exit of the
    // sequence, and clears both positions.
    const auto& adBreak = session_->breaks()[*openBreak_];
    if (openAd_) {
        _deliver(session_,
                 [session = session_, left = adBreak.sequence->ads[*openAd_]](
                     PLPlaybackControllerDelegate& delegate, PLPlaybackController& controller) {
                     delegate.playbackControllerDidExitAd(controller, session, left);
                 });
    }
    // Closing a break at content time 0 marks the pre-roll played, even when a seek left it early.
    if (adBreak.timeOffset <= kEpsilon) {
        prerollPlayed_ = true;
    }
    _deliver(session_,
             [session = session_, sequence = adBreak.sequence](
                 PLPlaybackControllerDelegate& delegate, PLPlaybackController& controller) {
                 delegate.playbackControllerDidExitAdSequence(controller, session, sequence);
             });
    openBreak_.reset();
    openAd_.reset();
}

void PLPlaybackController::play() {
    // Remembered so that a session established later starts playing.
    wantsPlay_ = true;
    if (session_) {
        session_->player()->play();
    }
}

void PLPlaybackController::pause() {
    wantsPlay_ = false;
    if (session_) {
        session_->player()->pause();
    }
}

void PLPlaybackController::resumeVideoAtTime(double seconds, bool autoplay) {
    // A non-finite or negative time resumes from 0.
    if (!std::isfinite(seconds) || seconds < 0) {
        seconds = 0;
    }
    const Resume resume{seconds, autoplay};
    const auto item = session_ ? session_->player()->currentItem() : nullptr;
    // Three routes: a new session when no item is usable or the order says so; waiting for Ready
    // while the item loads, where a later resume replaces an earlier pending one; otherwise an
    // immediate seek.
    if (!item || item->status() == AVPlayerItemStatus::Failed || eventOrder.resumeMakesNewSession) {
        _makeSession(resume);
    } else if (!ready_) {
        pendingResume_ = resume;
    } else {
        _seekForResume(resume);
    }
}

void PLPlaybackController::_seekForResume(Resume resume) {
    // The session is captured, so a completion arriving after a new session has replaced it is
    // ignored.
    const auto session = session_;
    session->player()->seekToTime(
        CMTime::makeWithSeconds(session->streamTimeForContentTime(resume.seconds)),
        weakly(weak_from_this(),
               [session, resume](PLPlaybackController& controller, bool finished) {
                   if (controller.session_ != session) {
                       return;
                   }
                   if (!finished) {
                       // An unfinished seek reports ResumeFail with no error.
                       controller._deliverLifecycle(kPLLifecycleEventResumeFail, session);
                       return;
                   }
                   // Stream time is checked before ResumeComplete is posted, so the break
                   // callbacks for the new position are posted first.
                   controller._streamTimeChanged();
                   controller._deliverLifecycle(kPLLifecycleEventResumeComplete, session);
                   if (resume.autoplay) {
                       controller.play();
                   }
               }));
}

bool PLPlaybackController::pluginCanSeekNow() const {
    // Refused while any break plays, before the pre-roll is done, or until both the item and the
    // player are ready.
    return session_ && ready_ && prerollPlayed_ && !openBreak_ &&
           session_->player()->status() == AVPlayerStatus::ReadyToPlay;
}

void PLPlaybackController::pluginSeekToTime(double seconds,
                                            std::function<void(bool finished)> completion) {
    if (!pluginCanSeekNow() || !std::isfinite(seconds)) {
        LOG_INFO("player library: a seek to {} s is refused now", seconds);
        // The refusal's completion is posted rather than called, so the caller never sees it
        // before pluginSeekToTime returns.
        if (eventOrder.refusedSeekCompletes && completion) {
            RunLoop::main().post([completion] { completion(false); });
        }
        return;
    }
    // Content time is converted with the session's mapping; negative times become 0.
    session_->player()->seekToTime(
        CMTime::makeWithSeconds(session_->streamTimeForContentTime(std::max(seconds, 0.0))),
        std::move(completion));
}

void PLPlaybackController::_deliver(const std::shared_ptr<PLPlaybackSession>& session,
                                    Delivery delivery) {
    // queued_ counts callbacks posted and not yet run; it goes down even when a callback is then
    // dropped for a terminated session.
    ++queued_;
    RunLoop::main().post([weak = weak_from_this(), session, delivery = std::move(delivery)] {
        const auto controller = weak.lock();
        if (!controller) {
            return;
        }
        --controller->queued_;
        if (session && session->isTerminated()) {
            return;
        }
        if (const auto delegate = controller->delegate.lock()) {
            delivery(*delegate, *controller);
        }
        // The consumer list is copied, so a callback that adds or removes consumers does not
        // disturb this loop.
        const auto consumers = controller->consumers_;
        for (const auto& consumer : consumers) {
            delivery(*consumer, *controller);
        }
    });
}

void PLPlaybackController::_deliverLifecycle(const char* type,
                                             const std::shared_ptr<PLPlaybackSession>& session,
                                             std::optional<NSError> error) {
    // The event carries its session, and the delegate is handed that same session as the separate
    // argument.
    PLLifecycleEvent event{type, session, std::move(error)};
    _deliver(
        session, [event](PLPlaybackControllerDelegate& delegate, PLPlaybackController& controller) {
            delegate.playbackControllerDidReceiveLifecycleEvent(controller, event.session, event);
        });
}
