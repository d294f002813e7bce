/*
 * Maps each app parameter to its JSON key. The keys match the property names, except isGeoblocked,
 * which is read from "geoblock". It and canCast are the only entries given booleanJSONTransformer;
 * fullRegistration is mapped without one. The nested configuration and analyticsConfiguration
 * objects map to keys of their own names.
 */
#include "shared/Models/QVAppParams.h"

const JSONMapping<QVAppParams>& QVAppParams::JSONKeyPathsByPropertyKey() {
    // A function-local static: built on the first call and returned by reference to every later
    // caller.
    static const JSONMapping<QVAppParams> mapping{
        {"minimumBuildNumber", &QVAppParams::minimumBuildNumber, "minimumBuildNumber"},
        {"recommendedBuildNumber", &QVAppParams::recommendedBuildNumber, "recommendedBuildNumber"},
        {"minimumUpdateMessage", &QVAppParams::minimumUpdateMessage, "minimumUpdateMessage"},
        {"recommendedUpdateMessage", &QVAppParams::recommendedUpdateMessage,
         "recommendedUpdateMessage"},
        {"updateUrl", &QVAppParams::updateUrl, "updateUrl"},
        {"termsVersion", &QVAppParams::termsVersion, "termsVersion"},
        {"termsUrl", &QVAppParams::termsUrl, "termsUrl"},
        {"isGeoblocked", &QVAppParams::isGeoblocked, "geoblock", booleanJSONTransformer()},
        {"configuration", &QVAppParams::configuration, "configuration"},
        {"analyticsConfiguration", &QVAppParams::analyticsConfiguration, "analyticsConfiguration"},
        {"fullRegistration", &QVAppParams::fullRegistration, "fullRegistration"},
        {"canCast", &QVAppParams::canCast, "canCast", booleanJSONTransformer()},
    };
    return mapping;
}
