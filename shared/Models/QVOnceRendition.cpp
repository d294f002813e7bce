/*
 * Maps the ad-inserted stream's URL and Brightcove id to the JSON keys of the same names.
 */
#include "shared/Models/QVOnceRendition.h"

const JSONMapping<QVOnceRendition>& QVOnceRendition::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVOnceRendition> mapping{
        {"url", &QVOnceRendition::url, "url"},
        {"brightcoveId", &QVOnceRendition::brightcoveId, "brightcoveId"},
    };
    return mapping;
}
