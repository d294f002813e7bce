#include "platform/ui/render/CairoBitmapContext.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/render/CairoBitmap.h"

namespace {

int pixels(CGFloat points, CGFloat scale) {
    return std::max(0, static_cast<int>(std::ceil(points * scale - 1e-6)));
}

}  // namespace

CairoBitmapContext::CairoBitmapContext(CGSize size, CGFloat scale, bool opaque)
    : scale_(scale > 0 ? scale : 1),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(size.width, scale_),
                                          pixels(size.height, scale_))),
      cairo_(cairo_create(surface_.get())),
      context_(cairo_.get()) {
    if (opaque) {
        cairo_set_source_rgb(cairo_.get(), 0, 0, 0);
        cairo_paint(cairo_.get());
    }
    cairo_scale(cairo_.get(), scale_, scale_);
}

CGBitmap CairoBitmapContext::bitmap() const {
    return CairoBitmap::bitmapOf(surface_.get());
}

std::shared_ptr<UIImage> CairoBitmapContext::image() const {
    return UIImage::imageWithBitmap(bitmap(), scale_);
}
