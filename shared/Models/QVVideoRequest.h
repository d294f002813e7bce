#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/Models/QVVideoObject.h"

// How the viewer came to a video.
enum class QVVideoRequestSource : unsigned {
    // Opened from a browsing screen.
    Direct = 0,
    // The "coming up next" video, by countdown or by a tap.
    UpNext = 1,
    // A row of the recommendations table.
    Recommendation = 2,
};

// A request to play a video, with how the viewer came to it.
class QVVideoRequest {
  public:
    std::shared_ptr<QVVideoObject> video;
    // The show of the video that played before this one in the same player; none for a play
    // started from a browsing screen.
    std::optional<std::string> lastShowId;
    QVVideoRequestSource source = QVVideoRequestSource::Direct;
    // 1-based row of a chosen recommendation.
    std::optional<double> recommendationPosition;
    // The up-next countdown started the video by itself.
    bool wasAutoplayed = false;

    // An empty show id still counts: only a missing one means no previous video.
    bool hasPreviousVideo() const;
};
