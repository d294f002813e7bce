#pragma once

#include <memory>
#include <vector>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVVideoObject.h"

// The videos the user is part-way through (the dashboard's finish-watching list).
class QVUserHistory : public QVBaseModel {
  public:
    std::vector<std::shared_ptr<QVVideoObject>> history;

    static const JSONMapping<QVUserHistory>& JSONKeyPathsByPropertyKey();
};
