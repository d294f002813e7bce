#pragma once

#include <memory>
#include <string>
#include <vector>

class UIImage;

// The images "<prefix>_NN" for NN from `firstFrame` (at least 0) to `lastFrame`, leaving out
// names without an image: the frames of an animation.
std::vector<std::shared_ptr<UIImage>> QVNumberedImages(const std::string& prefix, long firstFrame,
                                                       long lastFrame);
