/*
 * Maps a show page's show, its further sections and its ad configuration to the JSON keys of the
 * same names.
 */
#include "shared/Models/QVSingleShow.h"

const JSONMapping<QVSingleShow>& QVSingleShow::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVSingleShow> mapping{
        {"show", &QVSingleShow::show, "show"},
        {"sections", &QVSingleShow::sections, "sections"},
        {"configuration", &QVSingleShow::configuration, "configuration"},
    };
    return mapping;
}
