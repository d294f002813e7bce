#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVLoadingAnimationView": the 80-point area the pulse is drawn in, centred.
std::vector<std::shared_ptr<NSObject>> QVLoadingAnimationViewNib(UINibLoading& loading);
