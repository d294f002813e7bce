/*
 * Says whether the ad-inserted stream is playable, and maps a video's three streams from JSON.
 */
#include "shared/Models/QVVideoRendition.h"

bool QVVideoRendition::hasOnceRendition() const {
    // A Once rendition without a URL counts as absent.
    return once && once->url;
}

const JSONMapping<QVVideoRendition>& QVVideoRendition::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVVideoRendition> mapping{
        {"once", &QVVideoRendition::once, "once"},
        {"videoCloud", &QVVideoRendition::videoCloud, "videoCloud"},
        {"onceHls", &QVVideoRendition::onceHls, "onceHls"},
    };
    return mapping;
}
