#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The banner's two lines, stacked at the leading edge and centred on its height.
std::vector<std::shared_ptr<NSObject>> QVLiveViewNib(UINibLoading& loading);
