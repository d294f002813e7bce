#include "platform/ui/render/ScaledSurfaceCache.h"

#include <cstdint>

namespace {

bool isOpaque(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) {
        return true;
    }
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

SharedCairoSurface resample(cairo_surface_t* source, int width, int height) {
    const bool opaque = isOpaque(source);
    SharedCairoSurface scaled(cairo_image_surface_create(
                                  opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height),
                              cairo_surface_destroy);
    CairoPtr painter(cairo_create(scaled.get()));
    cairo_scale(painter.get(), static_cast<double>(width) / cairo_image_surface_get_width(source),
                static_cast<double>(height) / cairo_image_surface_get_height(source));
    cairo_set_source_surface(painter.get(), source, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(painter.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(painter.get()), CAIRO_FILTER_GOOD);
    cairo_set_operator(painter.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(painter.get());
    cairo_surface_flush(scaled.get());
    return scaled;
}

}  // namespace

ScaledSurfaceCache& ScaledSurfaceCache::shared() {
    static ScaledSurfaceCache cache;
    return cache;
}

ScaledSurfaceCache::ScaledSurfaceCache(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}

SharedCairoSurface ScaledSurfaceCache::surfaceFor(const std::shared_ptr<const void>& owner,
                                                  cairo_surface_t* surface, int width, int height) {
    const Key key{owner.get(), width, height};
    if (const auto found = entries_.find(key); found != entries_.end()) {
        const auto& kept = found->second.owner;
        if (!kept.expired() && !kept.owner_before(owner) && !owner.owner_before(kept)) {
            recentlyDrawn_.splice(recentlyDrawn_.begin(), recentlyDrawn_, found->second.recent);
            return found->second.surface;
        }
        _remove(found);
    }
    auto scaled = resample(surface, width, height);
    const std::size_t bytes =
        static_cast<std::size_t>(cairo_image_surface_get_stride(scaled.get())) * height;
    recentlyDrawn_.push_front(key);
    entries_.emplace(key, Entry{owner, scaled, bytes, recentlyDrawn_.begin()});
    keptBytes_ += bytes;
    while (keptBytes_ > budgetBytes_ && recentlyDrawn_.size() > 1) {
        _remove(entries_.find(recentlyDrawn_.back()));
    }
    return scaled;
}

void ScaledSurfaceCache::removeAll() {
    entries_.clear();
    recentlyDrawn_.clear();
    keptBytes_ = 0;
}

void ScaledSurfaceCache::_remove(std::map<Key, Entry>::iterator entry) {
    keptBytes_ -= entry->second.bytes;
    recentlyDrawn_.erase(entry->second.recent);
    entries_.erase(entry);
}
