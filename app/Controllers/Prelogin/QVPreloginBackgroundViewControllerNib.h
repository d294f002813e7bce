#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The pad's ground: a panel as wide as a card, centred, with margins above and below.
std::vector<std::shared_ptr<NSObject>> QVPreloginBackgroundViewControllerNib(UINibLoading& loading);
