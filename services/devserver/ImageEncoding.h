#pragma once

#include <string>

#include <cairo.h>

namespace lumora::devserver {

// The file bytes of a drawn image. Both throw std::runtime_error when the encoder fails.
std::string encodePng(cairo_surface_t* surface);
// For an opaque image (RGB24): JPEG has no transparency.
std::string encodeJpeg(cairo_surface_t* surface, int quality);

}  // namespace lumora::devserver
