#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// Phones: the art square across the top, the play button on a black strip under it; pads: the
// art across the cell, the panel and the play button on its left.
std::vector<std::shared_ptr<NSObject>> QVShowHeroCollectionViewCellNib(UINibLoading& loading);
