#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVDismissableAlertView": a pink band filling the banner, with its title centred in it.
std::vector<std::shared_ptr<NSObject>> QVDismissableAlertViewNib(UINibLoading& loading);
