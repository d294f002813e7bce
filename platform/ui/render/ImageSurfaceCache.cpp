#include "platform/ui/render/ImageSurfaceCache.h"

#include "platform/ui/render/CairoBitmap.h"

ImageSurfaceCache& ImageSurfaceCache::shared() {
    static ImageSurfaceCache cache;
    return cache;
}

ImageSurfaceCache::ImageSurfaceCache(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}

SharedCairoSurface ImageSurfaceCache::surfaceFor(const UIImage& image) {
    if (image.bitmap()) {
        return CairoBitmap::surfaceSharing(image.bitmap());
    }
    if (!image.filePath()) {
        return nullptr;
    }
    const auto& path = *image.filePath();
    if (const auto found = entries_.find(path); found != entries_.end()) {
        recentlyDrawn_.splice(recentlyDrawn_.begin(), recentlyDrawn_, found->second.recent);
        return found->second.surface;
    }
    // A file that fails keeps failing: it is remembered as nothing rather than read again.
    auto surface = CairoBitmap::surfaceFromPNGFile(path);
    const std::size_t bytes =
        surface ? static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) *
                      cairo_image_surface_get_height(surface.get())
                : 0;
    recentlyDrawn_.push_front(path);
    entries_.emplace(path, Entry{surface, bytes, recentlyDrawn_.begin()});
    keptBytes_ += bytes;
    while (keptBytes_ > budgetBytes_ && recentlyDrawn_.size() > 1) {
        const auto oldest = entries_.find(recentlyDrawn_.back());
        keptBytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
        recentlyDrawn_.pop_back();
    }
    return surface;
}

void ImageSurfaceCache::removeAll() {
    entries_.clear();
    recentlyDrawn_.clear();
    keptBytes_ = 0;
}
