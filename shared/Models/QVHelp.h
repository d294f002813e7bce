#pragma once

#include <memory>
#include <vector>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVQuestionGroup.h"

// The help texts, in groups of questions.
class QVHelp : public QVBaseModel {
  public:
    std::vector<std::shared_ptr<QVQuestionGroup>> content;

    static const JSONMapping<QVHelp>& JSONKeyPathsByPropertyKey();
};
