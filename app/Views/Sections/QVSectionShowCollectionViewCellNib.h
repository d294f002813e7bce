#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The tile: the image fills the cell; the title's band runs along its bottom edge.
std::vector<std::shared_ptr<NSObject>> QVSectionShowCollectionViewCellNib(UINibLoading& loading);
