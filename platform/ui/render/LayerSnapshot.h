#pragma once

#include <filesystem>

#include "platform/ui/CALayer.h"
#include "platform/ui/CGBitmap.h"

// Pictures of layer trees: what renderInContext draws, in a bitmap of the layer's bounds at
// `scale` pixels per point (0: the main screen's scale).
namespace LayerSnapshot {

CGBitmap bitmapOfLayer(CALayer& layer, CGFloat scale = 0);
// False, logged, when the layer has no area or the file cannot be written.
bool writePNGOfLayer(CALayer& layer, const std::filesystem::path& path, CGFloat scale = 0);

}  // namespace LayerSnapshot
