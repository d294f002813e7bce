/*
 * Loads and plays out one HLS stream in simulated time. On its first attachment it fetches its
 * URL; a master playlist leads to its first variant's media playlist, whose segments are appended
 * by sequence number with cumulative start times. _fill keeps one segment request at a time in
 * flight, working forward from the segment at the position up to kBufferAhead seconds ahead.
 * _advance and _seek move the position, and every change goes through _update, which derives
 * status, buffer flags, seek completion and the end notification from what is loaded. _fail is
 * final: it cancels every request and the reload timer and sets Failed once.
 */
#include "platform/media/AVPlayerItem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Weakly.h"
#include "platform/media/AVError.h"
#include "platform/media/MediaFetch.h"

namespace {

// Times closer than this are the same instant (segment bounds are whole milliseconds).
constexpr double kEpsilon = 1e-6;
// Live streams start this many segments before the end of their playlist.
constexpr std::size_t kLiveStartSegments = 3;

// A segment body is read as JSON; the title is its string "title" member, and a body without one
// gives "".
std::string titleIn(const std::string& payload) {
    const auto parsed = JsonText::parse(payload);
    if (parsed.is_object() && parsed.contains("title") && parsed["title"].is_string()) {
        return parsed["title"].get<std::string>();
    }
    return "";
}

}  // namespace

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithURL(const NSURL& URL) {
    return std::make_shared<AVPlayerItem>(URL);
}

AVPlayerItem::AVPlayerItem(NSURL URL) : URL_(std::move(URL)) {}

CMTime AVPlayerItem::currentTime() const {
    // Time counts only once the media playlist is merged; before that it is invalid even though
    // position_ is 0.
    return loaded_ ? CMTime::makeWithSeconds(position_) : CMTime::invalid();
}

CMTime AVPlayerItem::duration() const {
    if (!loaded_) {
        return CMTime::invalid();
    }
    // Without an end list the stream may still grow, so its duration is indefinite rather than the
    // current last segment's end.
    return playlist_.endList ? CMTime::makeWithSeconds(_end()) : CMTime::indefiniteTime();
}

std::vector<CMTimeRange> AVPlayerItem::loadedTimeRanges() const {
    std::vector<CMTimeRange> ranges;
    // open is the range being built; a loaded segment whose start meets its end within kEpsilon
    // extends it. Loaded [0,6) and [6,12), pending [12,18) and loaded [18,24) give the ranges 0 +
    // 12 and 18 + 6.
    std::optional<std::pair<double, double>> open;
    for (const auto& segment : segments_) {
        const double end = segment.start + segment.source.duration;
        if (segment.state == SegmentState::Loaded) {
            if (open && std::fabs(open->second - segment.start) < kEpsilon) {
                open->second = end;
            } else {
                if (open) {
                    ranges.push_back({CMTime::makeWithSeconds(open->first),
                                      CMTime::makeWithSeconds(open->second - open->first)});
                }
                open = std::make_pair(segment.start, end);
            }
        }
    }
    // Flushes the range still open after the loop.
    if (open) {
        ranges.push_back({CMTime::makeWithSeconds(open->first),
                          CMTime::makeWithSeconds(open->second - open->first)});
    }
    return ranges;
}

std::string AVPlayerItem::currentTitle() const {
    // At or past the last segment's end there is no segment, and the title is empty.
    const auto index = _segmentAt(position_);
    return index ? segments_[*index].title : "";
}

std::optional<NSKeyValue> AVPlayerItem::valueForKey(const std::string& keyPath) const {
    if (keyPath == "status") {
        return static_cast<long>(status_);
    }
    if (keyPath == "playbackBufferEmpty") {
        return bufferEmpty_;
    }
    if (keyPath == "playbackLikelyToKeepUp") {
        return likelyToKeepUp_;
    }
    return std::nullopt;
}

void AVPlayerItem::_attach() {
    // Loading starts only once, so a second player taking the same item does not reload it.
    if (!attached_) {
        attached_ = true;
        _loadMaster();
    }
}

void AVPlayerItem::_load(const NSURL& url, std::function<void(const HLSPlaylist&)> then) {
    // The request is kept in playlistRequest_ so that _fail can cancel it.
    playlistRequest_ = MediaFetch::get(
        url,
        weakly(weak_from_this(),
               [url, then](AVPlayerItem& item, const std::string& body) {
                   auto parsed = HLSPlaylist::parse(body, url);
                   // A body that does not parse as a playlist fails the item with the parser's
                   // error, not as a playback failure.
                   if (auto* error = std::get_if<NSError>(&parsed)) {
                       item._fail(*error, false);
                       return;
                   }
                   then(std::get<HLSPlaylist>(parsed));
               }),
        weakly(weak_from_this(),
               [](AVPlayerItem& item, const NSError& error) { item._fail(error, false); }));
}

void AVPlayerItem::_loadMaster() {
    _load(URL_, [this](const HLSPlaylist& playlist) {
        // The item's own URL may already be a media playlist; it then serves as the media URL and
        // no second request is made.
        if (playlist.kind == HLSPlaylist::Kind::Media) {
            mediaURL_ = URL_;
            _mergeMediaPlaylist(playlist);
            return;
        }
        // A master playlist without variants has nothing to play.
        if (playlist.variants.empty()) {
            _fail(AVErrorMake(AVErrorFileFormatNotRecognized,
                              URL_.absoluteString() + " offers no rendition"),
                  false);
            return;
        }
        // Only the first variant is loaded; no rendition is chosen.
        mediaURL_ = playlist.variants.front().URL;
        _load(*mediaURL_, [this](const HLSPlaylist& media) { _mergeMediaPlaylist(media); });
    });
}

void AVPlayerItem::_mergeMediaPlaylist(const HLSPlaylist& media) {
    // A reload answered after a failure is ignored.
    if (status_ == AVPlayerItemStatus::Failed) {
        return;
    }
    // A variant that turns out to be another master playlist fails the item.
    if (media.kind != HLSPlaylist::Kind::Media) {
        _fail(AVErrorMake(AVErrorFileFormatNotRecognized,
                          mediaURL_->absoluteString() + " is not a media playlist"),
              false);
        return;
    }
    // first marks the initial merge; later merges come from playlist reloads.
    const bool first = !loaded_;
    for (const auto& source : media.segments) {
        // Segments whose sequence number is not above the last kept one are already known, so
        // reloads only append: with 10 to 15 kept, a reload listing 12 to 18 adds 16 to 18.
        if (!segments_.empty() && source.sequence <= segments_.back().source.sequence) {
            continue;
        }
        // Starts are running sums of durations, so the first segment starts at 0 whatever its
        // sequence number, and time stays continuous across reloads.
        const double start =
            segments_.empty() ? 0 : segments_.back().start + segments_.back().source.duration;
        segments_.push_back({source, start, SegmentState::Pending, ""});
    }
    playlist_.endList = media.endList;
    playlist_.playlistType = media.playlistType;
    playlist_.targetDuration = media.targetDuration;
    if (first) {
        // An empty playlist without an end list is kept and waits for reloads; an empty finished
        // one can never play.
        if (segments_.empty() && media.endList) {
            _fail(AVErrorMake(AVErrorFileFormatNotRecognized,
                              mediaURL_->absoluteString() + " has no segments"),
                  false);
            return;
        }
        loaded_ = true;
        // A live stream with more than three segments starts at the third from last: six 6-second
        // segments put the position at 18. With three or fewer it starts at 0.
        if (isLive() && segments_.size() > kLiveStartSegments) {
            position_ = segments_[segments_.size() - kLiveStartSegments].start;
        }
    }
    // Every merge of a stream without an end list schedules the next reload, so reloading goes on
    // until an end list appears or the item fails.
    if (!media.endList) {
        _scheduleReload();
    }
    _update();
    _fill();
}

void AVPlayerItem::_scheduleReload() {
    // A missing or zero target duration reloads every 2 seconds.
    const double every = playlist_.targetDuration > 0 ? playlist_.targetDuration : 2;
    reload_ = RunLoop::main().performAfterDelay(
        every,
        weakly(weak_from_this(),
               [](AVPlayerItem& item) {
                   // Checked when the timer fires, since the item may have failed after the reload
                   // was scheduled.
                   if (item.status_ != AVPlayerItemStatus::Failed) {
                       item._load(*item.mediaURL_, [&item](const HLSPlaylist& media) {
                           item._mergeMediaPlaylist(media);
                       });
                   }
               }),
        "AVPlayerItem.reload");
}

// Finds the first segment ending after the time (less kEpsilon) and answers it only if the time is
// not before its start. Starts are cumulative from 0, so nullopt means at or past the last end:
// with [0,6) and [6,12), time 6 gives index 1 and time 12 gives nullopt.
std::optional<std::size_t> AVPlayerItem::_segmentAt(double time) const {
    for (std::size_t index = 0; index < segments_.size(); ++index) {
        if (time < segments_[index].start + segments_[index].source.duration - kEpsilon) {
            return time + kEpsilon >= segments_[index].start ? std::optional(index) : std::nullopt;
        }
    }
    return std::nullopt;
}

double AVPlayerItem::_bufferedEnd() const {
    // Walks over consecutive loaded segments from the current one and answers the end of the last
    // of them, or the position itself when the current segment is not loaded. At 3 s with [0,6)
    // and [6,12) loaded and [12,18) pending it gives 12.
    auto index = _segmentAt(position_);
    double end = position_;
    while (index && *index < segments_.size() && segments_[*index].state == SegmentState::Loaded) {
        end = segments_[*index].start + segments_[*index].source.duration;
        index = *index + 1;
    }
    return end;
}

double AVPlayerItem::_end() const {
    // The end of the last known segment; for a growing stream it moves as reloads append.
    return segments_.empty() ? 0 : segments_.back().start + segments_.back().source.duration;
}

void AVPlayerItem::_fill() {
    // Only one segment request at a time; when it completes, _segmentLoaded calls _fill again.
    if (!loaded_ || loadingSegment_ || status_ == AVPlayerItemStatus::Failed) {
        return;
    }
    const auto from = _segmentAt(position_);
    // With no segment at the position, the loop starts past the end and does nothing.
    for (auto index = from.value_or(segments_.size()); index < segments_.size(); ++index) {
        auto& segment = segments_[index];
        // At 3 s, segments starting before 13 are requested; the first starting at 13 or later
        // stops the loop.
        if (segment.start >= position_ + kBufferAhead) {
            return;
        }
        // A failed segment is not retried, and nothing beyond it is requested.
        if (segment.state == SegmentState::Failed) {
            return;
        }
        if (segment.state == SegmentState::Pending) {
            segment.state = SegmentState::Loading;
            // Loaded and Loading segments are passed over; the first Pending one is requested and
            // the loop returns.
            loadingSegment_ = index;
            segmentRequest_ = MediaFetch::get(
                segment.source.URL,
                weakly(weak_from_this(),
                       [index](AVPlayerItem& item, const std::string& body) {
                           item._segmentLoaded(index, body);
                       }),
                weakly(weak_from_this(), [index](AVPlayerItem& item, const NSError& error) {
                    LOG_WARNING("media: segment {} failed: {}",
                                item.segments_[index].source.URL.absoluteString(),
                                error.localizedDescription());
                    item._segmentFailed(index);
                }));
            return;
        }
    }
}

void AVPlayerItem::_segmentLoaded(std::size_t index, const std::string& body) {
    // Frees the in-flight slot before _fill, so the next segment can be requested.
    loadingSegment_.reset();
    segments_[index].state = SegmentState::Loaded;
    // The title comes from the body, so currentTitle changes as playback crosses segments.
    segments_[index].title = titleIn(body);
    _update();
    _fill();
}

void AVPlayerItem::_segmentFailed(std::size_t index) {
    loadingSegment_.reset();
    segments_[index].state = SegmentState::Failed;
    // No _fill here: a failed segment blocks further buffering, and _update fails the item only
    // once the position lies in that segment.
    _update();
}

void AVPlayerItem::_advance(double seconds) {
    // Only a ready item that has not ended moves; !(seconds > 0) also rejects NaN.
    if (status_ != AVPlayerItemStatus::ReadyToPlay || ended_ || !(seconds > 0)) {
        return;
    }
    // Observers of the notifications posted here may drop the last other owner of the item.
    const auto keepAlive = shared_from_this();
    // Playback stops at the end of loaded data: at 3 s with data loaded to 5, advancing 4 stops at
    // 5, where the buffer then reads empty.
    position_ = std::min(position_ + seconds, _bufferedEnd());
    _update();
    _fill();
}

void AVPlayerItem::_seek(double seconds, std::function<void(bool)> completion) {
    // _update below may post notifications whose observers release the item.
    const auto keepAlive = shared_from_this();
    // A new seek supersedes an earlier one, whose completion gets NO.
    _completeSeek(false);
    if (!loaded_ || status_ == AVPlayerItemStatus::Failed || !std::isfinite(seconds)) {
        // Before loading, after failure or for a non-finite target, the completion runs on a later
        // turn with NO.
        RunLoop::main().post([completion] { completion(false); });
        return;
    }
    const double first = segments_.empty() ? 0 : segments_.front().start;
    // Clamped to the known stream: a target of 100 s in a 60 s stream lands at 60, which is the
    // end when there is an end list. The max keeps the bounds ordered when there are no segments.
    position_ = std::clamp(seconds, first, std::max(first, _end()));
    // Clearing ended_ lets a seek back from the end play again and post the end notification once
    // more.
    ended_ = false;
    pendingSeek_ = std::move(completion);
    // A segment loading for another stretch is dropped so the one needed here comes first.
    if (loadingSegment_) {
        const auto& loading = segments_[*loadingSegment_];
        // An in-flight segment that ends at or before the target, or starts kBufferAhead or more
        // past it, is cancelled and returned to Pending, so _fill requests it again later.
        if (loading.start + loading.source.duration <= position_ ||
            loading.start >= position_ + kBufferAhead) {
            segmentRequest_.cancel();
            segments_[*loadingSegment_].state = SegmentState::Pending;
            loadingSegment_.reset();
        }
    }
    _update();
    _fill();
}

void AVPlayerItem::_completeSeek(bool finished) {
    // std::exchange clears the slot before posting, so each completion runs at most once, on a
    // later turn.
    if (auto completion = std::exchange(pendingSeek_, nullptr)) {
        RunLoop::main().post([completion, finished] { completion(finished); });
    }
}

// Brings status, buffer flags, the end and pending seeks up to date with what is loaded.
void AVPlayerItem::_update() {
    // Nothing is derived before the media playlist is merged or after a failure.
    if (status_ == AVPlayerItemStatus::Failed || !loaded_) {
        return;
    }
    const double buffered = _bufferedEnd();
    // Only a stream with an end list has an end; a live position at the last segment's end is just
    // an empty buffer.
    const bool atEnd = playlist_.endList && position_ >= _end() - kEpsilon;
    const auto here = _segmentAt(position_);
    const bool hereLoaded = here && segments_[*here].state == SegmentState::Loaded;
    // Reaching a failed segment fails the item; the failed-to-play-to-end notification follows
    // only when it was already ReadyToPlay.
    if (here && segments_[*here].state == SegmentState::Failed) {
        _fail(AVErrorMake(AVErrorContentIsUnavailable,
                          segments_[*here].source.URL.absoluteString() + " could not be loaded"),
              status_ == AVPlayerItemStatus::ReadyToPlay);
        return;
    }
    // A pending seek finishes once the segment at the target is loaded or the target is the end.
    if (hereLoaded || atEnd) {
        _completeSeek(true);
    }
    // ReadyToPlay is reached once and does not revert on later stalls.
    if (status_ == AVPlayerItemStatus::Unknown && (hereLoaded || atEnd)) {
        status_ = AVPlayerItemStatus::ReadyToPlay;
        didChangeValueForKey("status");
    }
    const double ahead = buffered - position_;
    // A live stream always needs 4 s loaded ahead to keep up; a finished one needs less near its
    // end: at 58 s of 60 with 2 s loaded it keeps up.
    const double remaining = playlist_.endList ? _end() - position_ : kKeepUpAhead;
    const bool empty = !atEnd && ahead < kEpsilon;
    const bool keepsUp = atEnd || ahead + kEpsilon >= std::min(kKeepUpAhead, remaining);
    if (empty != bufferEmpty_) {
        bufferEmpty_ = empty;
        didChangeValueForKey("playbackBufferEmpty");
    }
    if (keepsUp != likelyToKeepUp_) {
        likelyToKeepUp_ = keepsUp;
        didChangeValueForKey("playbackLikelyToKeepUp");
    }
    // The end notification goes out once per arrival at the end and only after ReadyToPlay; ended_
    // then stops _advance until a seek.
    if (atEnd && !ended_ && status_ == AVPlayerItemStatus::ReadyToPlay) {
        ended_ = true;
        NSNotificationCenter::defaultCenter().postNotificationName(
            AVPlayerItemDidPlayToEndTimeNotification, shared_from_this());
    }
}

void AVPlayerItem::_fail(NSError error, bool whilePlaying) {
    // Failure is final: later failures are ignored and the first error stays.
    if (status_ == AVPlayerItemStatus::Failed) {
        return;
    }
    LOG_WARNING("media: {} failed: {}", URL_.absoluteString(), error.localizedDescription());
    error_ = error;
    // Every outstanding request and the reload timer are cancelled, and a pending seek gets NO.
    playlistRequest_.cancel();
    segmentRequest_.cancel();
    loadingSegment_.reset();
    reload_.cancel();
    _completeSeek(false);
    status_ = AVPlayerItemStatus::Failed;
    didChangeValueForKey("status");
    if (whilePlaying) {
        NSNotificationCenter::defaultCenter().postNotificationName(
            AVPlayerItemFailedToPlayToEndTimeNotification, shared_from_this(),
            {{AVPlayerItemFailedToPlayToEndTimeErrorKey, error.localizedDescription()}});
    }
}
