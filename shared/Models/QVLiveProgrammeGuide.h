#pragma once

#include <memory>
#include <vector>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVLiveChannel.h"

// The live channels with their scheduled broadcasts, in the service's order.
class QVLiveProgrammeGuide : public QVBaseModel {
  public:
    std::vector<std::shared_ptr<QVLiveChannel>> channels;

    static const JSONMapping<QVLiveProgrammeGuide>& JSONKeyPathsByPropertyKey();
};
