#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/foundation/LeastRecentlyUsedCache.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/render/CairoHandles.h"

// The decoded pixels of images, for drawing. Bundle images are decoded from their PNG file on
// first use and kept, the least recently drawn given up first once the kept pixels pass a
// budget; images made in memory are shown straight from their bitmap.
class ImageSurfaceCache {
  public:
    static ImageSurfaceCache& shared();

    explicit ImageSurfaceCache(std::size_t budgetBytes = 64u << 20);

    // Nothing for an image without pixels or whose file cannot be decoded (logged once).
    SharedCairoSurface surfaceFor(const UIImage& image);

    std::size_t keptBytes() const { return decoded_.keptBytes(); }
    void removeAll() { decoded_.removeAll(); }

  private:
    LeastRecentlyUsedCache<std::filesystem::path, SharedCairoSurface> decoded_;
};
