#pragma once

#include <optional>
#include <string>

#include "platform/foundation/NSURL.h"
#include "shared/Models/QVBaseModel.h"

// A channel of the catalogue; shows name it by its slug.
class QVChannel : public QVBaseModel {
  public:
    std::optional<std::string> slug;
    std::optional<std::string> displayName;
    std::optional<NSURL> logo;

    static const JSONMapping<QVChannel>& JSONKeyPathsByPropertyKey();
};
