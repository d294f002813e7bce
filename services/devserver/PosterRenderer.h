#pragma once

#include <memory>

#include <cairo.h>

#include "services/devserver/Artwork.h"
#include "services/devserver/ImageSize.h"

namespace lumora::devserver {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// Draws the catalogue's artwork with cairo and pango. Any thread may draw at once: each drawing
// has its own surface and context, and each thread its own font map, as pango requires.
class PosterRenderer {
  public:
    // An image of exactly `size`. `opaque` gives an RGB24 surface (a wordmark then sits on the
    // app's charcoal instead of a transparent ground).
    static Surface render(const Artwork& artwork, ImageSize size, bool opaque);
};

}  // namespace lumora::devserver
