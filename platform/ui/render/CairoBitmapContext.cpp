/*
 * Owns a pixel buffer and a cairo surface and context drawing straight into it, scaled so callers
 * work in points. The pixels can be read, copied out or taken. clear and copyPixels write the
 * buffer directly, bracketed by flush and mark-dirty so cairo and the memory agree.
 */
#include "platform/ui/render/CairoBitmapContext.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/render/CairoBitmap.h"

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

int pixelsFor(CGFloat points, CGFloat scale) {
    // The small epsilon absorbs floating-point error: 10 points at 2.5 is 25 pixels even if the
    // product comes out a hair above 25. Negative sizes give 0.
    return std::max(0, static_cast<int>(std::ceil(points * scale - 1e-6)));
}

}  // namespace

// The members are set up in the order they are declared: the scale and fill are needed to size and
// fill the bitmap, the bitmap before the surface over it, and the surface before the cairo
// context. A scale of zero or less becomes 1.
CairoBitmapContext::CairoBitmapContext(CGSize size, CGFloat scale, bool opaque)
    : scale_(scale > 0 ? scale : 1),
      fill_(opaque ? kOpaqueBlack : 0),
      bitmap_(pixelsFor(size.width, scale_), pixelsFor(size.height, scale_), fill_),
      surface_(CairoBitmap::surfaceOver(bitmap_)),
      cairo_(cairo_create(surface_.get())),
      context_(cairo_.get()) {
    cairo_scale(cairo_.get(), scale_, scale_);
}

CGBitmap CairoBitmapContext::bitmap() const {
    cairo_surface_flush(surface_.get());
    return bitmap_;
}

CGBitmap CairoBitmapContext::takeBitmap() {
    // A finished surface ignores further drawing, so the moved pixels are never touched again.
    cairo_surface_finish(surface_.get());
    return std::move(bitmap_);
}

const CGBitmap& CairoBitmapContext::pixels() const {
    cairo_surface_flush(surface_.get());
    return bitmap_;
}

void CairoBitmapContext::clear(const std::vector<PixelRect>& rects) {
    const PixelRect whole = {0, 0, bitmap_.width, bitmap_.height};
    // Flushed before the memory is written, and marked dirty after, so cairo neither overwrites
    // nor keeps stale copies of these pixels.
    cairo_surface_flush(surface_.get());
    for (const PixelRect& part : rects) {
        const PixelRect rect = part.intersection(whole);
        for (int y = rect.top; y < rect.bottom; ++y) {
            const auto row =
                bitmap_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap_.width;
            std::fill(row + rect.left, row + rect.right, fill_);
        }
    }
    cairo_surface_mark_dirty(surface_.get());
}

void CairoBitmapContext::copyPixels(const CGBitmap& from, const PixelRect& part) {
    // Bitmaps of another size are skipped, because the same row offset is used in both bitmaps.
    if (from.width != bitmap_.width || from.height != bitmap_.height) {
        return;
    }
    const PixelRect rect = part.intersection({0, 0, bitmap_.width, bitmap_.height});
    cairo_surface_flush(surface_.get());
    for (int y = rect.top; y < rect.bottom; ++y) {
        const auto offset = static_cast<std::ptrdiff_t>(y) * bitmap_.width;
        std::copy(from.pixels.begin() + offset + rect.left,
                  from.pixels.begin() + offset + rect.right,
                  bitmap_.pixels.begin() + offset + rect.left);
    }
    cairo_surface_mark_dirty(surface_.get());
}

std::shared_ptr<UIImage> CairoBitmapContext::image() const {
    return UIImage::imageWithBitmap(bitmap(), scale_);
}
