#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/CGBitmap.h"
#include "platform/ui/render/CairoHandles.h"

// Bitmaps to and from cairo image surfaces and PNG files. CGBitmap's pixel layout is cairo's
// ARGB32, so the copies are straight.
namespace CairoBitmap {

// A surface over the bitmap's pixels, valid while they stay where they are; drawing on it draws
// into the bitmap.
CairoSurfacePtr surfaceOver(CGBitmap& bitmap);
// The same for reading only: a source or a file to write.
CairoSurfacePtr surfaceOver(const CGBitmap& bitmap);
// A surface showing `bitmap`'s pixels without copying them; it keeps the bitmap alive.
SharedCairoSurface surfaceSharing(std::shared_ptr<const CGBitmap> bitmap);
// A copy of an image surface's pixels (converted to ARGB32 when it holds another format).
CGBitmap bitmapOf(cairo_surface_t* surface);
// Whether every pixel of an image surface is opaque.
bool isOpaque(cairo_surface_t* surface);

// Nothing, logged, when the file or data is not a PNG image cairo can read.
SharedCairoSurface surfaceFromPNGFile(const std::filesystem::path& path);
std::optional<CGBitmap> bitmapFromPNGData(std::string_view data);
// False, logged, when the file cannot be written.
bool writePNG(const CGBitmap& bitmap, const std::filesystem::path& path);
// The PNG file's bytes; nothing, logged, for an empty bitmap or when cairo can't encode it.
std::optional<std::string> pngData(const CGBitmap& bitmap);

}  // namespace CairoBitmap
