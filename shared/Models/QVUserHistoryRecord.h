#pragma once

#include <optional>
#include <string>

#include "shared/Models/QVBaseModel.h"

// The user's watch position in one video.
class QVUserHistoryRecord : public QVBaseModel {
  public:
    std::optional<std::string> videoId;
    std::optional<std::string> brightcoveId;
    // Seconds; where playback resumes.
    std::optional<double> currentPosition;
    bool isComplete = false;

    static const JSONMapping<QVUserHistoryRecord>& JSONKeyPathsByPropertyKey();
};
