#pragma once

#include <memory>
#include <vector>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVUserHistoryRecord.h"

// The user's watch positions, as every read or write of the watch history answers them.
class QVUserHistoryRecords : public QVBaseModel {
  public:
    std::vector<std::shared_ptr<QVUserHistoryRecord>> history;

    static const JSONMapping<QVUserHistoryRecords>& JSONKeyPathsByPropertyKey();
};
