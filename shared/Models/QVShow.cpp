/*
 * Answers two questions about a show: whether it has a visible overlay title, and which of its
 * episodes is promoted. It also maps the show's JSON fields.
 */
#include "shared/Models/QVShow.h"

#include "shared/Categories/NSString+QVValidation.h"

bool QVShow::hasOverlayTitle() const {
    return isNotNullOrEmpty(overlayTitle);
}

std::shared_ptr<QVVideoObject> QVShow::promotedEpisode() const {
    // Without a hero episode or its video id there is nothing to match, so no episode is returned.
    if (!heroEpisode || !heroEpisode->videoId) {
        return nullptr;
    }
    for (const auto& episode : episodes) {
        // The optionals compare equal only when both ids are present and equal; null entries are
        // skipped, and among duplicates the first one wins.
        if (episode && episode->videoId == heroEpisode->videoId) {
            return episode;
        }
    }
    return nullptr;
}

const JSONMapping<QVShow>& QVShow::JSONKeyPathsByPropertyKey() {
    // "partial" goes through the boolean transformer into isPartial.
    static const JSONMapping<QVShow> mapping{
        {"showId", &QVShow::showId, "showId"},
        {"name", &QVShow::name, "name"},
        {"overlayTitle", &QVShow::overlayTitle, "overlayTitle"},
        {"images", &QVShow::images, "images"},
        {"genres", &QVShow::genres, "genres"},
        {"channel", &QVShow::channel, "channel"},
        {"synopsis", &QVShow::synopsis, "synopsis"},
        {"isPartial", &QVShow::isPartial, "partial", booleanJSONTransformer()},
        {"marketingType", &QVShow::marketingType, "marketingType"},
        {"episodes", &QVShow::episodes, "episodes"},
        {"extras", &QVShow::extras, "extras"},
        {"heroEpisode", &QVShow::heroEpisode, "heroEpisode"},
        {"webLink", &QVShow::webLink, "webLink"},
    };
    return mapping;
}
