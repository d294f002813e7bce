#pragma once

#include <optional>
#include <string>

#include "platform/foundation/NSURL.h"
#include "shared/Models/QVBaseModel.h"

// A plain HLS stream: a video's, or a live channel's.
class QVVideoCloudRendition : public QVBaseModel {
  public:
    std::optional<std::string> brightcoveId;
    std::optional<NSURL> hlsUrl;

    static const JSONMapping<QVVideoCloudRendition>& JSONKeyPathsByPropertyKey();
};
