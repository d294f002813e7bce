#pragma once

#include <memory>
#include <vector>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVSection.h"
#include "shared/Models/QVShow.h"

// The home dashboard: its hero show and its sections, in the service's order.
class QVDashboard : public QVBaseModel {
  public:
    std::shared_ptr<QVShow> heroItem;
    std::vector<std::shared_ptr<QVSection>> sections;

    static const JSONMapping<QVDashboard>& JSONKeyPathsByPropertyKey();
};
