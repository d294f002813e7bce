#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVContentStatusView": the dark backdrop with a divider along its top, and a status mark and
// message in the middle.
std::vector<std::shared_ptr<NSObject>> QVContentStatusViewNib(UINibLoading& loading);
