#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The player's views: its top-level view, and the error panel that loading puts in place.
std::vector<std::shared_ptr<NSObject>> QVPlayerViewControllerNib(UINibLoading& loading);
