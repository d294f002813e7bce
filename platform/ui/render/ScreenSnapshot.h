#pragma once

#include <filesystem>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/CGBitmap.h"
#include "platform/ui/CGContext.h"

// Pictures of the screen: the application's visible windows drawn over black, lowest level
// first so that higher ones cover them, in a bitmap of the main screen's size at `scale` pixels
// per point (0: the screen's own scale).
namespace ScreenSnapshot {

// Draws the visible windows on `context`, whose transform maps the screen's points.
void drawScreen(CGContext& context);
CGBitmap bitmapOfScreen(CGFloat scale = 0);
// False, logged, when the file cannot be written.
bool writePNGOfScreen(const std::filesystem::path& path, CGFloat scale = 0);

}  // namespace ScreenSnapshot
