/*
 * Builds a bitmap, taking negative sizes as zero and setting every pixel to `fill`.
 */
#include "platform/ui/CGBitmap.h"

#include <algorithm>

CGBitmap::CGBitmap(int width, int height, std::uint32_t fill)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      pixels(static_cast<std::size_t>(this->width) * this->height, fill) {}
