/*
 * Maps the list of part-watched videos to the JSON key "history".
 */
#include "shared/Models/QVUserHistory.h"

const JSONMapping<QVUserHistory>& QVUserHistory::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVUserHistory> mapping{
        {"history", &QVUserHistory::history, "history"},
    };
    return mapping;
}
