/*
 * Maps the dashboard's hero show and its list of sections to the JSON keys of the same names.
 */
#include "shared/Models/QVDashboard.h"

const JSONMapping<QVDashboard>& QVDashboard::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVDashboard> mapping{
        {"heroItem", &QVDashboard::heroItem, "heroItem"},
        {"sections", &QVDashboard::sections, "sections"},
    };
    return mapping;
}
