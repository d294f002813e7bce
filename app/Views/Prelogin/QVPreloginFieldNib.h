#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The sign-in row: the floating-label field, its state icon on the right and a divider under it.
std::vector<std::shared_ptr<NSObject>> QVPreloginFieldNib(UINibLoading& loading);
