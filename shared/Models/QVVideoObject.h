#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVImageSet.h"
#include "shared/Models/QVUserHistoryRecord.h"
#include "shared/Models/QVVideoCuePoint.h"
#include "shared/Models/QVVideoRendition.h"

// How a video is played; the player engine chooses its path by it.
enum class QVVideoPlaybackType : unsigned {
    None = 0,
    // A stream with server-side ads, through the video player library.
    Once = 2,
    // A plain HLS stream, through the system player.
    VideoCloud = 3,
};

enum class QVVideoPlayedState : unsigned {
    Unplayed = 0,
    InProgress = 1,
    Complete = 2,
};

// One video: an episode or an extra.
class QVVideoObject : public QVBaseModel {
  public:
    std::optional<std::string> showId;
    std::optional<std::string> showTitle;
    std::optional<std::string> videoId;
    std::optional<std::string> name;
    std::optional<std::string> episode;
    std::optional<std::string> season;
    std::optional<std::string> synopsis;
    std::shared_ptr<QVVideoRendition> videoRenditions;
    std::optional<NSDate> airedDate;
    std::optional<NSDate> availableDate;
    std::optional<NSDate> expiryDate;
    // Seconds.
    std::optional<double> duration;
    bool isGeoblocked = false;
    std::shared_ptr<QVImageSet> images;
    std::optional<std::string> externalMediaId;
    std::vector<std::shared_ptr<QVVideoCuePoint>> cuePoints;
    std::optional<std::string> videoType;
    bool castEnabled = false;
    // Seconds; where the credits begin.
    std::optional<double> creditsCuePoint;
    std::optional<std::string> channel;
    std::vector<std::string> genres;

    // Set by the screens from the cached watch records before they draw the video.
    std::shared_ptr<QVUserHistoryRecord> history;

    QVVideoPlaybackType playbackType() const;
    QVVideoPlayedState playedState() const;
    // 0 to 1. Without a duration any position counts as the whole video.
    double percentageOfVideoPlayed() const;

    static const JSONMapping<QVVideoObject>& JSONKeyPathsByPropertyKey();

  private:
    // The watch position, when it is past the first whole second.
    std::optional<double> _startedPosition() const;
};
