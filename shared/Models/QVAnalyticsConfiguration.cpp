/*
 * Maps the two tracking gates to JSON keys of their own names without a transformer, unlike the
 * booleans of QVAppParams, which use booleanJSONTransformer.
 */
#include "shared/Models/QVAnalyticsConfiguration.h"

const JSONMapping<QVAnalyticsConfiguration>& QVAnalyticsConfiguration::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVAnalyticsConfiguration> mapping{
        {"detailedVideoTracking", &QVAnalyticsConfiguration::detailedVideoTracking,
         "detailedVideoTracking"},
        {"detailedStaticTracking", &QVAnalyticsConfiguration::detailedStaticTracking,
         "detailedStaticTracking"},
    };
    return mapping;
}
