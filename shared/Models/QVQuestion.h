#pragma once

#include <optional>
#include <string>

#include "shared/Models/QVBaseModel.h"

// One question of the help texts; the answer is HTML.
class QVQuestion : public QVBaseModel {
  public:
    std::optional<std::string> question;
    std::optional<std::string> answer;

    static const JSONMapping<QVQuestion>& JSONKeyPathsByPropertyKey();
};
