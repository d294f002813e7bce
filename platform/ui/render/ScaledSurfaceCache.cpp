/*
 * Resamples image surfaces to the pixel size they are drawn at and keeps the results in a
 * least-recently-used cache weighed in bytes. surfaceFor looks up a key of the owner's address,
 * the target size and the blended flag. A kept entry answers only while its weak owner is alive
 * and shares ownership with the given owner. Otherwise resample paints the source, scaled, into a
 * new surface, which is inserted under that key and returned.
 */
#include "platform/ui/render/ScaledSurfaceCache.h"

#include "platform/ui/render/CairoBitmap.h"

namespace {

SharedCairoSurface resample(cairo_surface_t* source, int width, int height, bool blended) {
    // A blended request always gets ARGB32, even from an opaque source.
    const bool opaque = !blended && CairoBitmap::isOpaque(source);
    SharedCairoSurface scaled(cairo_image_surface_create(
                                  opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height),
                              cairo_surface_destroy);
    CairoPtr painter(cairo_create(scaled.get()));
    // The factors map the source's pixels onto the target's, e.g. a 200 px wide source drawn 50 px
    // wide gives an x scale of 0.25.
    cairo_scale(painter.get(), static_cast<double>(width) / cairo_image_surface_get_width(source),
                static_cast<double>(height) / cairo_image_surface_get_height(source));
    cairo_set_source_surface(painter.get(), source, 0, 0);
    // Padding repeats the edge pixels, so samples the filter takes past the border do not fade the
    // edges toward transparent.
    cairo_pattern_set_extend(cairo_get_source(painter.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(painter.get()), CAIRO_FILTER_GOOD);
    // SOURCE replaces the new surface's pixels instead of blending with what it starts with.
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

ScaledSurfaceCache::ScaledSurfaceCache(std::size_t budgetBytes) : scaled_(budgetBytes) {}

SharedCairoSurface ScaledSurfaceCache::surfaceFor(const std::shared_ptr<const void>& owner,
                                                  cairo_surface_t* surface, int width, int height,
                                                  bool blended) {
    const std::tuple key{owner.get(), width, height, blended};
    if (const auto* kept = scaled_.find(key)) {
        // Neither owner_before order holding means both pointers share one control block, so
        // another owner later given the same address does not get this entry.
        if (!kept->owner.expired() && !kept->owner.owner_before(owner) &&
            !owner.owner_before(kept->owner)) {
            return kept->surface;
        }
    }
    auto scaled = resample(surface, width, height, blended);
    // Stride times rows counts any row padding, e.g. ARGB32 at 100 px wide has a stride of at
    // least 400 bytes, so 50 rows weigh at least 20000.
    const std::size_t bytes =
        static_cast<std::size_t>(cairo_image_surface_get_stride(scaled.get())) * height;
    scaled_.insert(key, Scaled{owner, scaled}, bytes);
    return scaled;
}
