/*
 * Maps the single field staticAdParams to the JSON key of the same name, without a transformer.
 */
#include "shared/Models/QVAdditionalConfiguration.h"

const JSONMapping<QVAdditionalConfiguration>&
QVAdditionalConfiguration::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVAdditionalConfiguration> mapping{
        {"staticAdParams", &QVAdditionalConfiguration::staticAdParams, "staticAdParams"},
    };
    return mapping;
}
