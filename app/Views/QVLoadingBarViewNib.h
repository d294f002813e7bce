#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVLoadingBarView": outer bands at both edges, a quarter of the bar wide while shown, under
// inner bands that reach in from the edges.
std::vector<std::shared_ptr<NSObject>> QVLoadingBarViewNib(UINibLoading& loading);
