#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVLoadingView": the dark overlay with a divider along its top, the pulse over the message box
// in the middle, the retry icon above the message, a tap area over all of it and the banner
// along the top edge.
std::vector<std::shared_ptr<NSObject>> QVLoadingViewNib(UINibLoading& loading);
