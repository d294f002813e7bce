/*
 * Maps between stream time, which counts the stitched ad breaks, and content time, which does not,
 * for one playback. The breaks list is walked in full for each question, and terminate detaches
 * the player's item once.
 */
#include "platform/playerlibrary/PLPlaybackSession.h"

#include <cmath>

namespace {
constexpr double kEpsilon = 1e-6;
}

PLPlaybackSession::PLPlaybackSession(std::shared_ptr<PLVideo> video,
                                     std::shared_ptr<AVPlayer> player, std::vector<Break> breaks,
                                     std::optional<double> contentDuration)
    : video_(std::move(video)),
      player_(std::move(player)),
      breaks_(std::move(breaks)),
      contentDuration_(contentDuration) {}

// Runs its body only once; later calls do nothing. The player is paused before its item is
// removed.
void PLPlaybackSession::terminate() {
    if (!terminated_) {
        terminated_ = true;
        player_->pause();
        player_->replaceCurrentItemWithPlayerItem(nullptr);
    }
}

// A content duration given at construction wins. Otherwise it is the item's duration minus every
// break, clamped at zero: a 130 s stream with breaks of 20 s and 10 s gives 100 s.
std::optional<double> PLPlaybackSession::contentDuration() const {
    if (contentDuration_) {
        return contentDuration_;
    }
    const auto item = player_->currentItem();
    const auto duration = item ? item->duration() : CMTime::invalid();
    // With no current item, or a duration that is not a number, the length is not known yet.
    if (!duration.isNumeric()) {
        return std::nullopt;
    }
    double total = duration.seconds();
    for (const auto& adBreak : breaks_) {
        total -= adBreak.duration;
    }
    return std::max(total, 0.0);
}

// A break covers stream times from its offset to its end, with both ends pulled back by kEpsilon.
// Example: offset 30, duration 15 covers 29.9999995 up to just under 44.999999, so 45 is content
// again. The first matching break wins.
std::optional<std::size_t> PLPlaybackSession::breakAtStreamTime(double streamTime) const {
    for (std::size_t index = 0; index < breaks_.size(); ++index) {
        const auto& adBreak = breaks_[index];
        if (streamTime + kEpsilon >= adBreak.streamOffset &&
            streamTime < adBreak.streamOffset + adBreak.duration - kEpsilon) {
            return index;
        }
    }
    return std::nullopt;
}

// Subtracts every break fully passed and the played part of the current one. Breaks at stream 30
// for 15 s: stream 40 gives 30, stream 60 gives 45.
double PLPlaybackSession::contentTimeAtStreamTime(double streamTime) const {
    double content = streamTime;
    for (const auto& adBreak : breaks_) {
        if (streamTime >= adBreak.streamOffset + adBreak.duration) {
            content -= adBreak.duration;
        } else if (streamTime > adBreak.streamOffset) {
            content -= streamTime - adBreak.streamOffset;
        }
    }
    return std::max(content, 0.0);
}

// Adds each break whose content offset is at or before `seconds`, allowing kEpsilon. Breaks at
// content 0 for 10 s and 30 for 15 s: content 30 gives 55, after both breaks; content 0 gives 10.
double PLPlaybackSession::streamTimeForContentTime(double seconds) const {
    double stream = seconds;
    for (const auto& adBreak : breaks_) {
        if (adBreak.timeOffset <= seconds + kEpsilon) {
            stream += adBreak.duration;
        }
    }
    return stream;
}
