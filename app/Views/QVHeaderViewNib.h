#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVHeaderView": the logo on the left and the live stream, search and settings buttons on the
// right, over a dark band with a divider along its bottom.
std::vector<std::shared_ptr<NSObject>> QVHeaderViewNib(UINibLoading& loading);
