#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The show page: the list under a header bar (back, title, more information, close), the
// pull-to-refresh bar above the list and the zoom-in's overlay.
std::vector<std::shared_ptr<NSObject>> QVShowViewControllerNib(UINibLoading& loading);
// The sheets: the episode details (image, texts, synopsis, buttons) and the show's synopsis.
std::vector<std::shared_ptr<NSObject>> QVEpisodeMoreInfoViewControllerNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVShowSynopsisViewControllerNib(UINibLoading& loading);
