/*
 * Declares one titled group of help questions, held in the help texts' content list and read from
 * JSON by its mapping.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVQuestion.h"

class QVQuestionGroup : public QVBaseModel {
  public:
    std::optional<std::string> title;
    std::vector<std::shared_ptr<QVQuestion>> questions;

    static const JSONMapping<QVQuestionGroup>& JSONKeyPathsByPropertyKey();
};
