#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The launch screen's nib: the round backdrop, the splash frames and the still logo centred, the
// header logo marker, the pulse under the logo and the try-again message.
std::vector<std::shared_ptr<NSObject>> QVLaunchViewControllerNib(UINibLoading& loading);
