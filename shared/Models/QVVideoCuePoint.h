#pragma once

#include <optional>

#include "shared/Models/QVBaseModel.h"

// One ad break: seconds from the start of the video.
class QVVideoCuePoint : public QVBaseModel {
  public:
    std::optional<double> time;

    static const JSONMapping<QVVideoCuePoint>& JSONKeyPathsByPropertyKey();
};
