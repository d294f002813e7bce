#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVHeaderDividerView": the title on the left over a one-point divider along the bottom.
std::vector<std::shared_ptr<NSObject>> QVHeaderDividerViewNib(UINibLoading& loading);
