#pragma once

#include <optional>

#include "platform/foundation/NSURL.h"
#include "shared/Models/QVBaseModel.h"

// The images of a show or a video. The URLs may carry "[width]" and "[height]", filled by
// qv_urlWithWidth for the size they are drawn at.
class QVImageSet : public QVBaseModel {
  public:
    std::optional<NSURL> dashboardHero;
    std::optional<NSURL> showHero;
    std::optional<NSURL> showTile;
    std::optional<NSURL> videoTile;

    static const JSONMapping<QVImageSet>& JSONKeyPathsByPropertyKey();
};
