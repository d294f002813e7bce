#include "platform/ui/render/CairoBitmapContext.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/render/CairoBitmap.h"

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

int pixels(CGFloat points, CGFloat scale) {
    return std::max(0, static_cast<int>(std::ceil(points * scale - 1e-6)));
}

}  // namespace

CairoBitmapContext::CairoBitmapContext(CGSize size, CGFloat scale, bool opaque)
    : scale_(scale > 0 ? scale : 1),
      bitmap_(pixels(size.width, scale_), pixels(size.height, scale_), opaque ? kOpaqueBlack : 0),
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

std::shared_ptr<UIImage> CairoBitmapContext::image() const {
    return UIImage::imageWithBitmap(bitmap(), scale_);
}
