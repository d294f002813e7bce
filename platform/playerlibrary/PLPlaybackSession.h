#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/media/AVPlayer.h"
#include "platform/playerlibrary/PLAdSequence.h"
#include "platform/playerlibrary/PLVideo.h"

// One playback of a video: the system player that plays its (stitched) stream and the ad breaks
// in it. Times of the stream count the adverts; content times do not.
class PLPlaybackSession {
  public:
    struct Break {
        std::shared_ptr<PLAdSequence> sequence;
        double timeOffset;
        double streamOffset;
        double duration;
    };

    PLPlaybackSession(std::shared_ptr<PLVideo> video, std::shared_ptr<AVPlayer> player,
                      std::vector<Break> breaks, std::optional<double> contentDuration);

    const std::shared_ptr<PLVideo>& video() const { return video_; }
    const std::shared_ptr<AVPlayer>& player() const { return player_; }
    // Stops the player and every further event of this session.
    void terminate();
    bool isTerminated() const { return terminated_; }

    const std::vector<Break>& breaks() const { return breaks_; }
    // The ad service's programme length, else the stream's without its breaks; none before known.
    std::optional<double> contentDuration() const;
    // The break playing at a stream time, if any.
    std::optional<std::size_t> breakAtStreamTime(double streamTime) const;
    double contentTimeAtStreamTime(double streamTime) const;
    // Where content time `seconds` plays in the stream, with every break at or before it passed.
    double streamTimeForContentTime(double seconds) const;

  private:
    std::shared_ptr<PLVideo> video_;
    std::shared_ptr<AVPlayer> player_;
    std::vector<Break> breaks_;
    std::optional<double> contentDuration_;
    bool terminated_ = false;
};
