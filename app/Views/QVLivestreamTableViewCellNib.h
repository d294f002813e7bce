#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The live list's row: the channel logo on the left, the start time over the title beside it.
std::vector<std::shared_ptr<NSObject>> QVLivestreamTableViewCellNib(UINibLoading& loading);
