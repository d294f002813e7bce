#pragma once

#include <vector>

#include "platform/ui/render/PixelRect.h"

// The pixels to redraw: a few rectangles that do not overlap. Overlapping additions merge into
// their bounding rectangle, and past a handful of rectangles everything merges into one, so that
// clipping to the region stays cheap.
class DamageRegion {
  public:
    void add(const PixelRect& rect);
    bool empty() const { return rects_.empty(); }
    bool intersects(const PixelRect& rect) const;
    // Whether one of its rectangles holds all of `rect`.
    bool contains(const PixelRect& rect) const;
    const std::vector<PixelRect>& rects() const { return rects_; }
    PixelRect bounds() const;

  private:
    std::vector<PixelRect> rects_;
};
