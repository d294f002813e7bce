/*
 * Drives one item through time. setRate starts or stops a repeating main-loop ticker; each tick
 * measures the clock time since the last one, advances the item by that time multiplied by the
 * rate, and drops the rate to 0 when the item ends or fails. The item's status is observed and
 * re-announced as the player's own "status", and a Failed status also stops playback. Periodic
 * time observers each keep a next boundary and hear, through blocks posted to the main loop, when
 * the time crosses it, and unconditionally on rate changes and finished seeks. The ticker and seek
 * callbacks reach the player through weak_from_this, which only yields a live pointer when a
 * shared_ptr owns the player, as playerWithPlayerItem arranges.
 */
#include "platform/media/AVPlayer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Weakly.h"
#include "platform/media/AVAudioSession.h"

std::shared_ptr<AVPlayer> AVPlayer::playerWithPlayerItem(std::shared_ptr<AVPlayerItem> item) {
    return std::make_shared<AVPlayer>(std::move(item));
}

AVPlayer::AVPlayer(std::shared_ptr<AVPlayerItem> item) : item_(std::move(item)) {
    _observeItem();
}

void AVPlayer::_observeItem() {
    // Ends the previous item's observation first, so a replaced item's status changes no longer
    // reach this player.
    itemStatus_.invalidate();
    if (!item_) {
        return;
    }
    // The item starts loading its playlists only on its first attachment; attaching it again does
    // nothing.
    item_->_attach();
    // The observation is a member: it ends with the player.
    itemStatus_ = item_->addObserver(
        "status", NSKeyValueObservingOptionNew, [this](const NSKeyValueChange& change) {
            didChangeValueForKey("status");
            // A failed item stops playback; the rate drops to 0, which also cancels the ticker.
            if (change.longValue() == static_cast<long>(AVPlayerItemStatus::Failed)) {
                setRate(0);
            }
        });
}

void AVPlayer::replaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item) {
    // Passing the same item again is a no-op, with no status announcement.
    if (item == item_) {
        return;
    }
    item_ = std::move(item);
    _observeItem();
    // The player's status now reflects the new item (Unknown for a null one), so observers hear it
    // even though no item status changed.
    didChangeValueForKey("status");
    // With a null item the ticker stops; with a new item and a positive rate it keeps or starts
    // running.
    _updateTicker();
}

AVPlayerStatus AVPlayer::status() const {
    // Both status enums use 0, 1 and 2 for Unknown, ReadyToPlay and Failed, so the cast maps them
    // one to one.
    return item_ ? static_cast<AVPlayerStatus>(item_->status()) : AVPlayerStatus::Unknown;
}

CMTime AVPlayer::currentTime() const {
    return item_ ? item_->currentTime() : CMTime::invalid();
}

void AVPlayer::setRate(double rate) {
    // NaN, infinities and negative rates all become 0, so setRate(-1) is a pause.
    if (!std::isfinite(rate) || rate < 0) {
        rate = 0;
    }
    // An unchanged rate sends no KVO change and no time-observer callback.
    if (rate == rate_) {
        return;
    }
    rate_ = rate;
    // The next tick measures its elapsed time from this rate change.
    lastTick_ = Clock::current().now();
    _updateTicker();
    didChangeValueForKey("rate");
    // Starting or stopping playback tells every time observer once, whatever its boundary.
    _tellTimeObservers(true);
}

void AVPlayer::_updateTicker() {
    const bool running = rate_ > 0 && item_;
    // An active ticker is kept, so changing between positive rates does not reschedule it.
    if (running && !ticker_.isActive()) {
        lastTick_ = Clock::current().now();
        // First fires 0.1 s from now, then every 0.1 s; the player is passed weakly, so the ticker
        // does not keep it alive.
        ticker_ = RunLoop::main().schedule(lastTick_ + kTickInterval, kTickInterval,
                                           weakly(weak_from_this(), &AVPlayer::_tick),
                                           "AVPlayer.playback");
    } else if (!running) {
        ticker_.cancel();
    }
}

void AVPlayer::_tick() {
    const double now = Clock::current().now();
    // Measured time, not kTickInterval, is used, so a late tick covers the real gap: ticks 0.13 s
    // apart at rate 2 move the item 0.26 s.
    const double elapsed = now - lastTick_;
    lastTick_ = now;
    // The item's end notification may lead its observers to replace or release it.
    const auto item = item_;
    if (!item) {
        return;
    }
    item->_advance(elapsed * rate_);
    // If an observer of the item's end swapped the item during _advance, this tick stops here.
    if (item != item_) {
        return;
    }
    // Reaching the end or failing sets the rate to 0, which cancels the ticker and tells observers
    // once.
    if (item->_hasEnded() || item->status() == AVPlayerItemStatus::Failed) {
        setRate(0);
        return;
    }
    _tellTimeObservers(false);
}

void AVPlayer::_tellTimeObservers(bool always) {
    const auto time = currentTime();
    // Before the item's media playlist is loaded there is no numeric time, and no observer is
    // told.
    if (!time.isNumeric()) {
        return;
    }
    const double seconds = time.seconds();
    for (const auto& observer : timeObservers_) {
        // The 1e-9 tolerance counts a time that falls just short of a boundary through rounding as
        // having reached it.
        if (!always && seconds + 1e-9 < observer->nextBoundary_) {
            continue;
        }
        // The next boundary is the first multiple of the interval after now: at 2.35 s with
        // interval 1 it is floor(2.35) + 1 = 3.
        observer->nextBoundary_ =
            (std::floor(seconds / observer->interval_ + 1e-9) + 1) * observer->interval_;
        std::weak_ptr<AVPlayerTimeObserver> weakObserver = observer;
        // The block runs on a later turn and is skipped if every owner released the observer in
        // the meantime.
        RunLoop::main().post([weakObserver, time] {
            if (const auto strong = weakObserver.lock()) {
                strong->block_(time);
            }
        });
    }
}

void AVPlayer::seekToTime(CMTime time, std::function<void(bool)> completion) {
    // Without an item or with a non-numeric target, the completion still runs on a later turn,
    // with NO.
    if (!item_ || !time.isNumeric()) {
        RunLoop::main().post([completion] {
            if (completion) {
                completion(false);
            }
        });
        return;
    }
    // A finished seek tells every observer the new time; the completion runs even if the player is
    // already gone.
    item_->_seek(time.seconds(), [weak = weak_from_this(), completion](bool finished) {
        if (const auto player = weak.lock(); player && finished) {
            player->_tellTimeObservers(true);
        }
        if (completion) {
            completion(finished);
        }
    });
}

std::shared_ptr<AVPlayerTimeObserver> AVPlayer::addPeriodicTimeObserverForInterval(
    CMTime interval, AVPlayerTimeObserver::Block block) {
    const double seconds = interval.seconds();
    // Written as !(seconds > 0) so that NaN from an invalid interval is rejected too.
    if (!(seconds > 0)) {
        throw std::logic_error("a periodic time observer needs a positive interval");
    }
    // Built with new because the constructor is private and only AVPlayer, as a friend, can reach
    // it.
    std::shared_ptr<AVPlayerTimeObserver> observer(
        new AVPlayerTimeObserver(this, seconds, std::move(block)));
    const auto now = currentTime();
    // At 7.2 s with interval 5 the first boundary is 10; before the time is known it is one
    // interval.
    observer->nextBoundary_ =
        now.isNumeric() ? (std::floor(now.seconds() / seconds + 1e-9) + 1) * seconds : seconds;
    timeObservers_.push_back(observer);
    return observer;
}

void AVPlayer::removeTimeObserver(const std::shared_ptr<AVPlayerTimeObserver>& observer) {
    if (!observer) {
        return;
    }
    // player_ is only compared with this, never dereferenced.
    if (observer->player_ != this) {
        throw std::logic_error("a time observer must be removed from the player that made it");
    }
    std::erase(timeObservers_, observer);
}

bool AVPlayer::externalPlaybackActive() const {
    // Needs both the player's permission and a video-capable AirPlay route; a sound-only AirPlay
    // speaker leaves the video here.
    return allowsExternalPlayback && AVAudioSession::sharedInstance().isAirPlayVideoActive();
}

std::optional<NSKeyValue> AVPlayer::valueForKey(const std::string& keyPath) const {
    if (keyPath == "rate") {
        return rate_;
    }
    if (keyPath == "status") {
        return static_cast<long>(status());
    }
    return std::nullopt;
}
