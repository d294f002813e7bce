#pragma once

#include <memory>
#include <vector>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVVideoObject.h"

// The recommendations of one video: what up next plays at the end, and the list below it.
class QVVideoRecommendations : public QVBaseModel {
  public:
    std::shared_ptr<QVVideoObject> nextVideo;
    std::vector<std::shared_ptr<QVVideoObject>> recommendedVideos;

    static const JSONMapping<QVVideoRecommendations>& JSONKeyPathsByPropertyKey();
};
