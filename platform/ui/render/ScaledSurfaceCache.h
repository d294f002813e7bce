#pragma once

#include <cstddef>
#include <memory>
#include <tuple>

#include "platform/foundation/LeastRecentlyUsedCache.h"
#include "platform/ui/render/CairoHandles.h"

// Images resampled to the pixel size they are drawn at, so that a picture drawn again at the
// same size (every frame of a scrolling list) is copied instead of filtered again. Entries are
// keyed by the source's pixels, held weakly: pixels that are gone never answer for new ones.
// The least recently drawn are given up first once the kept pixels pass a budget.
class ScaledSurfaceCache {
  public:
    static ScaledSurfaceCache& shared();

    explicit ScaledSurfaceCache(std::size_t budgetBytes = 64u << 20);

    // `surface` (an image surface whose pixels `owner` keeps) stretched to `width` x `height`
    // pixels with a smoothing filter and its edges repeated. An opaque source gives an RGB24
    // surface, which cairo copies without blending; `blended`, for pixels to be sampled again
    // and blended, always ARGB32, which pixman samples and blends several times faster.
    SharedCairoSurface surfaceFor(const std::shared_ptr<const void>& owner,
                                  cairo_surface_t* surface, int width, int height,
                                  bool blended = false);

    std::size_t keptBytes() const { return scaled_.keptBytes(); }
    void removeAll() { scaled_.removeAll(); }

  private:
    struct Scaled {
        std::weak_ptr<const void> owner;
        SharedCairoSurface surface;
    };

    LeastRecentlyUsedCache<std::tuple<const void*, int, int, bool>, Scaled> scaled_;
};
