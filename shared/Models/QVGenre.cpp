/*
 * Maps a genre's slug and display name to the JSON keys of the same names.
 */
#include "shared/Models/QVGenre.h"

const JSONMapping<QVGenre>& QVGenre::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVGenre> mapping{
        {"slug", &QVGenre::slug, "slug"},
        {"displayName", &QVGenre::displayName, "displayName"},
    };
    return mapping;
}
