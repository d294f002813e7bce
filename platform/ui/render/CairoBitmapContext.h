#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIImage.h"
#include "platform/ui/render/CairoContext.h"
#include "platform/ui/render/PixelRect.h"

// A bitmap to draw on in points: `size` points at `scale` pixels per point, ARGB32, clear (or
// black when opaque) to begin with. Cairo draws straight into the bitmap's pixels.
class CairoBitmapContext {
  public:
    CairoBitmapContext(CGSize size, CGFloat scale, bool opaque = false);

    CairoContext& context() { return context_; }
    CGFloat scale() const { return scale_; }
    // A copy of the pixels drawn so far.
    CGBitmap bitmap() const;
    // The pixels drawn, without a copy; the context draws nothing afterwards.
    CGBitmap takeBitmap();
    // The pixels as an image of the same size in points and scale.
    std::shared_ptr<UIImage> image() const;
    // The pixels drawn so far, without a copy.
    const CGBitmap& pixels() const;
    // Puts `rects` back to the starting colour.
    void clear(const std::vector<PixelRect>& rects);
    // Copies `rect` from a bitmap of the same size.
    void copyPixels(const CGBitmap& from, const PixelRect& rect);

  private:
    CGFloat scale_;
    std::uint32_t fill_;
    CGBitmap bitmap_;
    CairoSurfacePtr surface_;
    CairoPtr cairo_;
    CairoContext context_;
};
