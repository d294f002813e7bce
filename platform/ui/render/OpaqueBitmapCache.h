#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/ui/CGBitmap.h"

// Whether images' pixels are all opaque, worked out once for each bitmap while it lives: what
// such an image is drawn over cannot show.
class OpaqueBitmapCache {
  public:
    static OpaqueBitmapCache& shared();

    bool isOpaque(const std::shared_ptr<const CGBitmap>& bitmap);

  private:
    struct Entry {
        std::weak_ptr<const CGBitmap> bitmap;
        bool opaque;
    };

    std::unordered_map<const CGBitmap*, Entry> entries_;
    // Entries of bitmaps gone are dropped when the map grows to this.
    std::size_t pruneAt_ = 64;
};
