#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The belt cell: a horizontal collection filling the cell, centring its tiles on phones.
std::vector<std::shared_ptr<NSObject>> QVSectionTileHorizontalCollectionViewCellNib(
    UINibLoading& loading);
