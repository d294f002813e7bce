#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// Phones: a row, the tile on the left and the texts beside it; pads: the texts under the tile.
std::vector<std::shared_ptr<NSObject>> QVShowEpisodeCollectionViewCellNib(UINibLoading& loading);
