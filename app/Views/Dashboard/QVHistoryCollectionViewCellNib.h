#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The strip's video: the still fills the cell; the names on a band above the progress bar; the
// play button in the middle and the delete button in the top trailing corner.
std::vector<std::shared_ptr<NSObject>> QVHistoryCollectionViewCellNib(UINibLoading& loading);
