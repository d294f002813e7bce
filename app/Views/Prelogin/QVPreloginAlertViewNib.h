#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The error banner: one wrapping label inside margins.
std::vector<std::shared_ptr<NSObject>> QVPreloginAlertViewNib(UINibLoading& loading);
