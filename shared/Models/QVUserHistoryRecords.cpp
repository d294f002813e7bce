/*
 * Maps the list of watch records to the JSON key "history".
 */
#include "shared/Models/QVUserHistoryRecords.h"

const JSONMapping<QVUserHistoryRecords>& QVUserHistoryRecords::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVUserHistoryRecords> mapping{
        {"history", &QVUserHistoryRecords::history, "history"},
    };
    return mapping;
}
