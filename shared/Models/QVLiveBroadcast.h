#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"
#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVVideoCloudRendition.h"

// One scheduled broadcast of a live channel.
class QVLiveBroadcast : public QVBaseModel {
  public:
    std::optional<std::string> title;
    std::optional<double> duration;
    std::optional<NSDate> startDate;
    std::optional<NSDate> endDate;
    // Shown in the dashboard's live banner while on air.
    bool isPromoted = false;

    // Filled from the channel when the guide is fetched: its live stream and its names.
    std::shared_ptr<QVVideoCloudRendition> liveStreamRendition;
    std::optional<std::string> channelName;
    std::optional<std::string> displayName;

    // Start <= date <= end, both ends included.
    bool isBroadcastActiveForDate(NSDate date) const;
    // The broadcast has not started before `date` (one that starts exactly then is also active).
    bool isNextBroadcastForDate(NSDate date) const;

    static const JSONMapping<QVLiveBroadcast>& JSONKeyPathsByPropertyKey();
};
