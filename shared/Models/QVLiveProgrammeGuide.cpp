/*
 * Maps the guide's list of live channels to the JSON key "channels".
 */
#include "shared/Models/QVLiveProgrammeGuide.h"

const JSONMapping<QVLiveProgrammeGuide>& QVLiveProgrammeGuide::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVLiveProgrammeGuide> mapping{
        {"channels", &QVLiveProgrammeGuide::channels, "channels"},
    };
    return mapping;
}
