/*
 * Maps the four image URLs of a show or a video to JSON keys named like their properties.
 */
#include "shared/Models/QVImageSet.h"

const JSONMapping<QVImageSet>& QVImageSet::JSONKeyPathsByPropertyKey() {
    // Built once, on the first call; every later call returns the same mapping.
    static const JSONMapping<QVImageSet> mapping{
        {"dashboardHero", &QVImageSet::dashboardHero, "dashboardHero"},
        {"showHero", &QVImageSet::showHero, "showHero"},
        {"showTile", &QVImageSet::showTile, "showTile"},
        {"videoTile", &QVImageSet::videoTile, "videoTile"},
    };
    return mapping;
}
