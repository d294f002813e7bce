#pragma once

#include <cstdint>
#include <vector>

// Pixels in rows from the top, one 32-bit word per pixel holding alpha, red, green and blue
// from the high byte down, colours premultiplied by alpha (the renderer's native layout).
struct CGBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    CGBitmap() = default;
    // A bitmap of `width` x `height` pixels, all `fill` (clear unless given).
    CGBitmap(int width, int height, std::uint32_t fill = 0);

    std::uint32_t pixelAt(int x, int y) const { return pixels[y * width + x]; }
    void setPixel(int x, int y, std::uint32_t argb) { pixels[y * width + x] = argb; }
};
