#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSURL.h"
#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVHeroEpisode.h"
#include "shared/Models/QVImageSet.h"
#include "shared/Models/QVVideoObject.h"

// One show (a programme). The show page also makes a placeholder from an id and a name while
// the show loads.
class QVShow : public QVBaseModel {
  public:
    std::optional<std::string> showId;
    std::optional<std::string> name;
    std::optional<std::string> overlayTitle;
    std::shared_ptr<QVImageSet> images;
    std::vector<std::string> genres;
    std::optional<std::string> channel;
    std::optional<std::string> synopsis;
    bool isPartial = false;
    std::optional<std::string> marketingType;
    std::vector<std::shared_ptr<QVVideoObject>> episodes;
    std::vector<std::shared_ptr<QVVideoObject>> extras;
    std::shared_ptr<QVHeroEpisode> heroEpisode;
    std::optional<NSURL> webLink;

    // The overlay title is not blank.
    bool hasOverlayTitle() const;
    // The first episode (extras are not searched) whose video id is the hero episode's.
    std::shared_ptr<QVVideoObject> promotedEpisode() const;

    static const JSONMapping<QVShow>& JSONKeyPathsByPropertyKey();
};
