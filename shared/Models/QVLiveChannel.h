#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSURL.h"
#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVLiveBroadcast.h"
#include "shared/Models/QVVideoRendition.h"

// A live channel with its scheduled broadcasts, expected in chronological order.
class QVLiveChannel : public QVBaseModel {
  public:
    std::optional<std::string> title;
    std::optional<std::string> displayName;
    std::optional<NSURL> logo;
    std::vector<std::shared_ptr<QVLiveBroadcast>> broadcasts;
    bool isActive = false;
    // Its videoCloud rendition is the channel's live stream.
    std::shared_ptr<QVVideoRendition> videoRendition;

    // The first broadcast, in list order, on air now; nullptr when none is.
    std::shared_ptr<QVLiveBroadcast> activeBroadcast() const;
    // The first broadcast, in list order, that has not started before now.
    std::shared_ptr<QVLiveBroadcast> nextBroadcast() const;

    static const JSONMapping<QVLiveChannel>& JSONKeyPathsByPropertyKey();

  private:
    std::shared_ptr<QVLiveBroadcast> _firstBroadcast(bool (QVLiveBroadcast::*holdsForDate)(NSDate)
                                                         const) const;
};
