/*
 * Hands out cairo surfaces for images. An image with its own bitmap gets a surface over that
 * bitmap on every call; a file image is decoded once and cached by path, weighed by its pixel
 * bytes.
 */
#include "platform/ui/render/ImageSurfaceCache.h"

#include "platform/ui/render/CairoBitmap.h"

ImageSurfaceCache& ImageSurfaceCache::shared() {
    static ImageSurfaceCache cache;
    return cache;
}

ImageSurfaceCache::ImageSurfaceCache(std::size_t budgetBytes) : decoded_(budgetBytes) {}

SharedCairoSurface ImageSurfaceCache::surfaceFor(const UIImage& image) {
    if (image.bitmap()) {
        return CairoBitmap::surfaceSharing(image.bitmap());
    }
    if (!image.filePath()) {
        return nullptr;
    }
    const auto& path = *image.filePath();
    if (const auto* kept = decoded_.find(path)) {
        return *kept;
    }
    // A file that fails keeps failing: it is remembered as nothing rather than read again.
    auto surface = CairoBitmap::surfaceFromPNGFile(path);
    // Stride times height, e.g. 400 × 100 = 40000 bytes; a failed decode weighs 0.
    const std::size_t bytes =
        surface ? static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) *
                      cairo_image_surface_get_height(surface.get())
                : 0;
    decoded_.insert(path, surface, bytes);
    return surface;
}
