/*
 * Maps the catalogue's three lists each to the JSON key of the same name, without a transformer.
 */
#include "shared/Models/QVAllShows.h"

const JSONMapping<QVAllShows>& QVAllShows::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVAllShows> mapping{
        {"channels", &QVAllShows::channels, "channels"},
        {"genres", &QVAllShows::genres, "genres"},
        {"shows", &QVAllShows::shows, "shows"},
    };
    return mapping;
}
