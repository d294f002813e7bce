#pragma once

#include <memory>
#include <vector>

#include "shared/Models/QVAdditionalConfiguration.h"
#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVSection.h"
#include "shared/Models/QVShow.h"

// One show's page: the show with its episodes and extras, further sections, and the page's own
// ad parameters.
class QVSingleShow : public QVBaseModel {
  public:
    std::shared_ptr<QVShow> show;
    std::vector<std::shared_ptr<QVSection>> sections;
    std::shared_ptr<QVAdditionalConfiguration> configuration;

    static const JSONMapping<QVSingleShow>& JSONKeyPathsByPropertyKey();
};
