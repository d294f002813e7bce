#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The card: the white panel (header with the back button, divider, the step's scroll view and
// the action button's footer) and, under it, the footer link.
std::vector<std::shared_ptr<NSObject>> QVPreloginContainerViewControllerNib(UINibLoading& loading);
