#pragma once

#include <memory>
#include <vector>

#include "shared/Models/QVBaseModel.h"
#include "shared/Models/QVChannel.h"
#include "shared/Models/QVGenre.h"
#include "shared/Models/QVShow.h"

// The catalogue: every show with the channels and genres they belong to.
class QVAllShows : public QVBaseModel {
  public:
    std::vector<std::shared_ptr<QVChannel>> channels;
    std::vector<std::shared_ptr<QVGenre>> genres;
    std::vector<std::shared_ptr<QVShow>> shows;

    static const JSONMapping<QVAllShows>& JSONKeyPathsByPropertyKey();
};
