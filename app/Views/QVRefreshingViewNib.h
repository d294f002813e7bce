#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVRefreshingView": the loading bar along the top edge and the pull-to-refresh text under it.
std::vector<std::shared_ptr<NSObject>> QVRefreshingViewNib(UINibLoading& loading);
