#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The header: the title at the leading edge, the call to action at the trailing one, both on
// the bottom 46 points (a taller header keeps the room above them empty).
std::vector<std::shared_ptr<NSObject>> QVSectionHeaderViewNib(UINibLoading& loading);
