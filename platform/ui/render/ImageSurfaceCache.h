#pragma once

#include <cstddef>
#include <filesystem>
#include <list>
#include <map>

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

    std::size_t keptBytes() const { return keptBytes_; }
    void removeAll();

  private:
    struct Entry {
        SharedCairoSurface surface;
        std::size_t bytes;
        std::list<std::filesystem::path>::iterator recent;
    };

    std::size_t budgetBytes_;
    std::size_t keptBytes_ = 0;
    std::map<std::filesystem::path, Entry> entries_;
    // Most recently drawn first.
    std::list<std::filesystem::path> recentlyDrawn_;
};
