#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVActionSheetViewController": on phones a body across the screen's width from the top
// position down to the bottom edge, sliding up from below; on pads ("~ipad") a card centred on
// the screen. Both over a dimmed background that closes the sheet when tapped.
std::vector<std::shared_ptr<NSObject>> QVActionSheetViewControllerNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVActionSheetViewControllerPadNib(UINibLoading& loading);
