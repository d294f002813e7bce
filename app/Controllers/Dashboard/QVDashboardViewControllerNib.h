#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The home screen, back to front: the refreshing bar under the header bar, the view that backs
// the content, the collection over the whole screen, the header bar, and (pads) the live banner
// parked beyond the trailing edge.
std::vector<std::shared_ptr<NSObject>> QVDashboardViewControllerNib(UINibLoading& loading);
