/*
 * Maps a plain HLS stream's Brightcove id and stream URL to the JSON keys of the same names.
 */
#include "shared/Models/QVVideoCloudRendition.h"

const JSONMapping<QVVideoCloudRendition>& QVVideoCloudRendition::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVVideoCloudRendition> mapping{
        {"brightcoveId", &QVVideoCloudRendition::brightcoveId, "brightcoveId"},
        {"hlsUrl", &QVVideoCloudRendition::hlsUrl, "hlsUrl"},
    };
    return mapping;
}
