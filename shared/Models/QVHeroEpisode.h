#pragma once

#include <optional>
#include <string>

#include "shared/Models/QVBaseModel.h"

// The episode that a show promotes.
class QVHeroEpisode : public QVBaseModel {
  public:
    std::optional<std::string> title;
    std::optional<std::string> videoId;

    static const JSONMapping<QVHeroEpisode>& JSONKeyPathsByPropertyKey();
};
