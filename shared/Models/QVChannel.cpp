/*
 * Maps the channel's slug, display name and logo each to the JSON key with the property's own
 * name.
 */
#include "shared/Models/QVChannel.h"

const JSONMapping<QVChannel>& QVChannel::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVChannel> mapping{
        {"slug", &QVChannel::slug, "slug"},
        {"displayName", &QVChannel::displayName, "displayName"},
        {"logo", &QVChannel::logo, "logo"},
    };
    return mapping;
}
