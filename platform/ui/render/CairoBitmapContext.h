#pragma once

#include <memory>

#include "platform/ui/UIImage.h"
#include "platform/ui/render/CairoContext.h"

// A bitmap to draw on in points: `size` points at `scale` pixels per point, ARGB32, clear (or
// black when opaque) to begin with. Cairo draws straight into the bitmap's pixels.
class CairoBitmapContext {
  public:
    CairoBitmapContext(CGSize size, CGFloat scale, bool opaque = false);

    CGContext& context() { return context_; }
    CGFloat scale() const { return scale_; }
    // A copy of the pixels drawn so far.
    CGBitmap bitmap() const;
    // The pixels drawn, without a copy; the context draws nothing afterwards.
    CGBitmap takeBitmap();
    // The pixels as an image of the same size in points and scale.
    std::shared_ptr<UIImage> image() const;

  private:
    CGFloat scale_;
    CGBitmap bitmap_;
    CairoSurfacePtr surface_;
    CairoPtr cairo_;
    CairoContext context_;
};
