#pragma once

#include <optional>
#include <string>

#include "shared/Models/QVBaseModel.h"

// A genre of the catalogue; shows name it by its slug.
class QVGenre : public QVBaseModel {
  public:
    std::optional<std::string> slug;
    std::optional<std::string> displayName;

    static const JSONMapping<QVGenre>& JSONKeyPathsByPropertyKey();
};
