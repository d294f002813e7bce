#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVPlayerLoadingView": a clear area the size of the ring; the rings are the view's own layers.
std::vector<std::shared_ptr<NSObject>> QVPlayerLoadingViewNib(UINibLoading& loading);
