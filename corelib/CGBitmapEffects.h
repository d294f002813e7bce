#pragma once

#include "platform/ui/CGBitmap.h"

// The pixel work of the image effects, on premultiplied ARGB bitmaps. Every channel, alpha
// included, is treated alike by the blur; results are rounded to the nearest value.
namespace CGBitmapEffects {

// Each pixel becomes the mean of the `kernelSize` x `kernelSize` square around it (an odd size),
// pixels beyond the edges repeating the edge's own.
CGBitmap boxBlur(const CGBitmap& bitmap, int kernelSize);

// Moves each colour away from (factor above 1) or toward (below 1) its grey of the same
// luminance, by the Rec. 709 weights; 0 gives the grey, negative factors pass through it to the
// opposite hue. Alpha is kept, and colours are kept within it.
void applySaturation(CGBitmap& bitmap, double factor);

}  // namespace CGBitmapEffects
