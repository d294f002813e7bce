#pragma once

#include <string>
#include <vector>

#include "shared/Models/QVBaseModel.h"

// The privacy text: its paragraphs, in order.
class QVPrivacyPolicy : public QVBaseModel {
  public:
    std::vector<std::string> content;

    static const JSONMapping<QVPrivacyPolicy>& JSONKeyPathsByPropertyKey();
};
