/*
 * Maps one watch record's two video ids, resume position and completion flag from JSON.
 */
#include "shared/Models/QVUserHistoryRecord.h"

const JSONMapping<QVUserHistoryRecord>& QVUserHistoryRecord::JSONKeyPathsByPropertyKey() {
    // isComplete is read through the boolean transformer before it is stored.
    static const JSONMapping<QVUserHistoryRecord> mapping{
        {"videoId", &QVUserHistoryRecord::videoId, "videoId"},
        {"brightcoveId", &QVUserHistoryRecord::brightcoveId, "brightcoveId"},
        {"currentPosition", &QVUserHistoryRecord::currentPosition, "currentPosition"},
        {"isComplete", &QVUserHistoryRecord::isComplete, "isComplete", booleanJSONTransformer()},
    };
    return mapping;
}
