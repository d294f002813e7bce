#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The strip below its vertical spacing, over a divider along the bottom.
std::vector<std::shared_ptr<NSObject>> QVFinishWatchingCollectionViewCellNib(UINibLoading& loading);
