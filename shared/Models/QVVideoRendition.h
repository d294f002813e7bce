#pragma once

#include <memory>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVOnceRendition.h"
#include "shared/Models/QVVideoCloudRendition.h"

// The streams of a video (or of a live channel).
class QVVideoRendition : public QVBaseModel {
  public:
    std::shared_ptr<QVOnceRendition> once;
    std::shared_ptr<QVVideoCloudRendition> videoCloud;
    std::shared_ptr<QVOnceRendition> onceHls;

    // The stream with server-side ads has a URL.
    bool hasOnceRendition() const;

    static const JSONMapping<QVVideoRendition>& JSONKeyPathsByPropertyKey();
};
