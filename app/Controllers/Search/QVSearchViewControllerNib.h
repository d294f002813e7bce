#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The search screen: a header with the field, its clear button and the close button, a divider
// and the table.
std::vector<std::shared_ptr<NSObject>> QVSearchViewControllerNib(UINibLoading& loading);
