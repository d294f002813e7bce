#pragma once

#include "platform/json/JSONMapping.h"
#include "platform/json/JSONModel.h"
#include "shared/Categories/JSONModel+QVValueTransformers.h"

// The base of every content-service model. A subclass declares its fields as public members and
// answers its complete map from property to JSON key path with a static
// JSONKeyPathsByPropertyKey() (the base's is empty); fields it does not map are derived or set by
// code.
class QVBaseModel : public JSONModel, public QVValueTransformers {};
