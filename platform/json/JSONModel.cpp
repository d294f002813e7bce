/*
 * Gives the base model an empty property-to-key-path mapping, built once on first use and shared
 * by every caller.
 */
#include "platform/json/JSONModel.h"

#include "platform/json/JSONMapping.h"

const JSONMapping<JSONModel>& JSONModel::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<JSONModel> empty;
    return empty;
}
