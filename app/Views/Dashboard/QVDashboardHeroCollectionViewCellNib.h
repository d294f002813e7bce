#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The hero: the art fills the cell; the title's band sits on the divider along the bottom.
std::vector<std::shared_ptr<NSObject>> QVDashboardHeroCollectionViewCellNib(UINibLoading& loading);
