/*
 * Maps an ad break's offset in seconds to the JSON key "time".
 */
#include "shared/Models/QVVideoCuePoint.h"

const JSONMapping<QVVideoCuePoint>& QVVideoCuePoint::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVVideoCuePoint> mapping{
        {"time", &QVVideoCuePoint::time, "time"},
    };
    return mapping;
}
