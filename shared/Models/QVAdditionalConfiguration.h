#pragma once

#include <nlohmann/json.hpp>

#include "shared/Models/QVBaseModel.h"

// Targeting of the display ads: a JSON object of strings whose "slotname" names the ad unit;
// null when absent.
using QVAdParams = nlohmann::json;

class QVAdditionalConfiguration : public QVBaseModel {
  public:
    QVAdParams staticAdParams;

    static const JSONMapping<QVAdditionalConfiguration>& JSONKeyPathsByPropertyKey();
};
