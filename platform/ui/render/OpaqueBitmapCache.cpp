/*
 * Remembers whether each live bitmap is wholly opaque, keyed by its address. A weak pointer is
 * checked against the caller's bitmap, so a reused address is worked out again.
 */
#include "platform/ui/render/OpaqueBitmapCache.h"

#include <algorithm>

#include "platform/ui/render/CairoBitmap.h"

OpaqueBitmapCache& OpaqueBitmapCache::shared() {
    static OpaqueBitmapCache cache;
    return cache;
}

bool OpaqueBitmapCache::isOpaque(const std::shared_ptr<const CGBitmap>& bitmap) {
    // Empty bitmaps are never stored.
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0) {
        return false;
    }
    // A bitmap at the address of one gone is another bitmap.
    if (const auto found = entries_.find(bitmap.get());
        found != entries_.end() && found->second.bitmap.lock() == bitmap) {
        return found->second.opaque;
    }
    const bool opaque = CairoBitmap::isOpaque(CairoBitmap::surfaceOver(*bitmap).get());
    entries_[bitmap.get()] = {bitmap, opaque};
    if (entries_.size() >= pruneAt_) {
        std::erase_if(entries_, [](const auto& entry) { return entry.second.bitmap.expired(); });
        // Live entries kept, doubled, floor 64: 40 survivors put the next prune at 80.
        pruneAt_ = std::max<std::size_t>(64, entries_.size() * 2);
    }
    return opaque;
}
