#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The live list: a header with the live title image and the close button, a divider, the table.
std::vector<std::shared_ptr<NSObject>> QVLivestreamViewControllerNib(UINibLoading& loading);
