/*
 * Maps the promoted episode's title and video id to the JSON keys of the same names.
 */
#include "shared/Models/QVHeroEpisode.h"

const JSONMapping<QVHeroEpisode>& QVHeroEpisode::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVHeroEpisode> mapping{
        {"title", &QVHeroEpisode::title, "title"},
        {"videoId", &QVHeroEpisode::videoId, "videoId"},
    };
    return mapping;
}
