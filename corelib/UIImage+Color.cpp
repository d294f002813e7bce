/*
 * Makes a single-pixel image of a colour by writing the colour as one premultiplied
 * alpha-red-green-blue pixel.
 */
#include "corelib/UIImage+Color.h"

#include <cmath>
#include <cstdint>

namespace {

std::uint32_t byte(CGFloat fraction) {
    return static_cast<std::uint32_t>(std::lround(fraction * 255));
}

// The colour as one premultiplied alpha-red-green-blue pixel.
std::uint32_t premultipliedPixel(const UIColor& color) {
    const UIColor::RGBA rgba = color.rgba();
    // Each channel is scaled by alpha before rounding: red 1 at alpha 0.5 gives 0x80 for both
    // alpha and red, so the pixel is 0x80800000.
    return byte(rgba.alpha) << 24 | byte(rgba.red * rgba.alpha) << 16 |
           byte(rgba.green * rgba.alpha) << 8 | byte(rgba.blue * rgba.alpha);
}

}  // namespace

std::shared_ptr<UIImage> imageWithColor(const std::shared_ptr<UIColor>& color) {
    CGBitmap bitmap(1, 1);
    if (color) {
        bitmap.setPixel(0, 0, premultipliedPixel(*color));
    }
    return UIImage::imageWithBitmap(std::move(bitmap), 1);
}
