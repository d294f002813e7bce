/*
 * Decides whether a scheduled broadcast is on air or still to come at a given moment, and maps its
 * JSON fields, reading both dates from ISO 8601 timestamps.
 */
#include "shared/Models/QVLiveBroadcast.h"

bool QVLiveBroadcast::isBroadcastActiveForDate(NSDate date) const {
    // A broadcast missing either date is never active.
    return startDate && endDate && *startDate <= date && date <= *endDate;
}

bool QVLiveBroadcast::isNextBroadcastForDate(NSDate date) const {
    return startDate && endDate && date <= *startDate && date <= *endDate;
}

const JSONMapping<QVLiveBroadcast>& QVLiveBroadcast::JSONKeyPathsByPropertyKey() {
    // isPromoted is read from the JSON key "promote".
    static const JSONMapping<QVLiveBroadcast> mapping{
        {"title", &QVLiveBroadcast::title, "title"},
        {"duration", &QVLiveBroadcast::duration, "duration"},
        {"startDate", &QVLiveBroadcast::startDate, "startDate",
         iso8601TimestampToDateJSONTransformer()},
        {"endDate", &QVLiveBroadcast::endDate, "endDate", iso8601TimestampToDateJSONTransformer()},
        {"isPromoted", &QVLiveBroadcast::isPromoted, "promote"},
    };
    return mapping;
}
