#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Cancellation.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/CMTime.h"
#include "platform/media/HLSPlaylist.h"
#include "platform/media/NSKeyValueObserving.h"

enum class AVPlayerItemStatus : long { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

// Posted with the item as object when it plays to its end (a stream with an end list).
inline constexpr const char* AVPlayerItemDidPlayToEndTimeNotification =
    "AVPlayerItemDidPlayToEndTimeNotification";
// Posted with the item as object when playback reaches a segment that could not be loaded; the
// user info holds the error's description under the error key.
inline constexpr const char* AVPlayerItemFailedToPlayToEndTimeNotification =
    "AVPlayerItemFailedToPlayToEndTimeNotification";
inline constexpr const char* AVPlayerItemFailedToPlayToEndTimeErrorKey =
    "AVPlayerItemFailedToPlayToEndTimeErrorKey";

// One HLS stream to play. Attached to a player it loads the master playlist, the first
// rendition's media playlist and then segments over the HTTP client, keeping up to
// kBufferAhead seconds loaded ahead of the current time. Observable key paths: "status",
// "playbackBufferEmpty", "playbackLikelyToKeepUp". A fresh item is Unknown, buffer empty and not
// likely to keep up. It becomes ReadyToPlay once the segment at the current time is loaded, and
// Failed when a playlist cannot be loaded or read, or when the segment it must play next failed
// (then it also posts the failed-to-play-to-end notification). A stream without an end list is
// reloaded every target duration; one without a playlist type is live and starts three segments
// from its end.
class AVPlayerItem : public NSKeyValueObservable,
                     public std::enable_shared_from_this<AVPlayerItem> {
  public:
    static constexpr double kBufferAhead = 10;
    // Loaded time ahead that counts as likely to keep up (or everything up to the end).
    static constexpr double kKeepUpAhead = 4;

    static std::shared_ptr<AVPlayerItem> playerItemWithURL(const NSURL& URL);
    explicit AVPlayerItem(NSURL URL);

    const NSURL& URL() const { return URL_; }
    AVPlayerItemStatus status() const { return status_; }
    const std::optional<NSError>& error() const { return error_; }
    bool playbackBufferEmpty() const { return bufferEmpty_; }
    bool playbackLikelyToKeepUp() const { return likelyToKeepUp_; }
    // Invalid until the media playlist is loaded.
    CMTime currentTime() const;
    // Invalid until loaded; indefinite for a stream without an end list.
    CMTime duration() const;
    bool isLive() const { return loaded_ && !playlist_.endList && playlist_.playlistType.empty(); }
    // The loaded stretches, in order.
    std::vector<CMTimeRange> loadedTimeRanges() const;
    // What the segment at the current time says it shows ("" before it is loaded).
    std::string currentTitle() const;

    std::optional<NSKeyValue> valueForKey(const std::string& keyPath) const override;

    // For the player that plays it.
    void _attach();
    // Moves the current time forward by up to `seconds`, as far as what is loaded allows.
    void _advance(double seconds);
    // Sets the current time; `completion` runs on a later turn once the segment there is loaded
    // (finished YES), or when a later seek or a failure cuts it short (NO).
    void _seek(double seconds, std::function<void(bool finished)> completion);
    bool _hasEnded() const { return ended_; }

  private:
    enum class SegmentState { Pending, Loading, Loaded, Failed };
    struct Segment {
        HLSMediaSegment source;
        double start;
        SegmentState state = SegmentState::Pending;
        std::string title{};
    };

    NSURL URL_;
    AVPlayerItemStatus status_ = AVPlayerItemStatus::Unknown;
    std::optional<NSError> error_;
    bool bufferEmpty_ = true;
    bool likelyToKeepUp_ = false;
    bool attached_ = false;
    bool loaded_ = false;
    bool ended_ = false;
    HLSPlaylist playlist_;
    std::optional<NSURL> mediaURL_;
    std::vector<Segment> segments_;
    double position_ = 0;
    Cancellation playlistRequest_;
    Cancellation segmentRequest_;
    std::optional<std::size_t> loadingSegment_;
    Cancellation reload_;
    std::function<void(bool)> pendingSeek_;

    void _load(const NSURL& url, std::function<void(const HLSPlaylist&)> then);
    void _loadMaster();
    void _mergeMediaPlaylist(const HLSPlaylist& media);
    void _scheduleReload();
    void _fill();
    void _segmentLoaded(std::size_t index, const std::string& body);
    void _segmentFailed(std::size_t index);
    void _update();
    void _fail(NSError error, bool whilePlaying);
    std::optional<std::size_t> _segmentAt(double time) const;
    double _bufferedEnd() const;
    double _end() const;
    void _completeSeek(bool finished);
};
