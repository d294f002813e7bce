/*
 * Maps the up-next video and the recommendation list below it to the JSON keys of the same names.
 */
#include "shared/Models/QVVideoRecommendations.h"

const JSONMapping<QVVideoRecommendations>& QVVideoRecommendations::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVVideoRecommendations> mapping{
        {"nextVideo", &QVVideoRecommendations::nextVideo, "nextVideo"},
        {"recommendedVideos", &QVVideoRecommendations::recommendedVideos, "recommendedVideos"},
    };
    return mapping;
}
