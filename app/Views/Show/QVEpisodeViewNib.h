#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// Phones: the image with the play button at its lower left and the progress bar beside it.
std::vector<std::shared_ptr<NSObject>> QVEpisodeViewNib(UINibLoading& loading);
// Pads: the play button in the middle, the progress bar across the foot, the title band above.
std::vector<std::shared_ptr<NSObject>> QVEpisodeViewPadNib(UINibLoading& loading);
