#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The clip's tile (play button in the middle, progress along its foot), its texts under it.
std::vector<std::shared_ptr<NSObject>> QVShowExtraCollectionViewCellNib(UINibLoading& loading);
