#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AVPlayerItem.h"
#include "platform/media/CMTime.h"
#include "platform/media/NSKeyValueObserving.h"

enum class AVPlayerStatus : long { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

// A periodic time observer's registration; handed back to the player that made it.
class AVPlayerTimeObserver {
  public:
    using Block = std::function<void(CMTime time)>;

  private:
    friend class AVPlayer;
    AVPlayerTimeObserver(const void* player, double interval, Block block)
        : player_(player), interval_(interval), block_(std::move(block)) {}
    const void* player_;
    double interval_;
    Block block_;
    double nextBoundary_ = 0;
};

// Plays one item. While the rate is not 0 the item's current time advances with the run loop's
// clock (checked every kTickInterval seconds), as far as its loaded segments reach. At the item's
// end, or when it fails, the rate returns to 0. Observable key paths: "rate" and "status" (the
// item's status; Unknown without an item).
class AVPlayer : public NSKeyValueObservable, public std::enable_shared_from_this<AVPlayer> {
  public:
    static constexpr double kTickInterval = 0.1;

    static std::shared_ptr<AVPlayer> playerWithPlayerItem(std::shared_ptr<AVPlayerItem> item);
    explicit AVPlayer(std::shared_ptr<AVPlayerItem> item);

    const std::shared_ptr<AVPlayerItem>& currentItem() const { return item_; }
    // Stops observing the old item; a new one starts loading.
    void replaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item);

    void play() { setRate(1); }
    void pause() { setRate(0); }
    double rate() const { return rate_; }
    void setRate(double rate);
    AVPlayerStatus status() const;

    // The item's current time; invalid without an item.
    CMTime currentTime() const;

    // Seeks the item. `completion` (may be empty) runs on a later turn: finished YES once the
    // segment at the target is loaded; NO when a later seek comes first, the item fails, or
    // there is no item.
    void seekToTime(CMTime time, std::function<void(bool finished)> completion = nullptr);

    // `block` runs on the main loop at every multiple of `interval` the current time passes while
    // playing, and once when playback starts or stops and after each finished seek.
    std::shared_ptr<AVPlayerTimeObserver> addPeriodicTimeObserverForInterval(
        CMTime interval, AVPlayerTimeObserver::Block block);
    // An observer made by another player is a programming error (std::logic_error).
    void removeTimeObserver(const std::shared_ptr<AVPlayerTimeObserver>& observer);
    std::size_t timeObserverCount() const { return timeObservers_.size(); }

    bool allowsExternalPlayback = true;
    bool usesExternalPlaybackWhileExternalScreenIsActive = false;
    // Whether the video goes to an AirPlay route now (see AVAudioSession).
    bool externalPlaybackActive() const;

    std::optional<NSKeyValue> valueForKey(const std::string& keyPath) const override;

  private:
    std::shared_ptr<AVPlayerItem> item_;
    NSKeyValueObservation itemStatus_;
    double rate_ = 0;
    double lastTick_ = 0;
    Cancellation ticker_;
    std::vector<std::shared_ptr<AVPlayerTimeObserver>> timeObservers_;

    void _observeItem();
    void _tick();
    void _updateTicker();
    void _tellTimeObservers(bool always);
};
