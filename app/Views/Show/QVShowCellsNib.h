#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The show page's plain cells: the hosts of the two strips, the "more" row and the ad slot.
std::vector<std::shared_ptr<NSObject>> QVShowEpisodesCollectionViewCellNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVShowExtrasCollectionViewCellNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVShowMoreEpisodesCollectionViewCellNib(
    UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVAdCellNib(UINibLoading& loading);
