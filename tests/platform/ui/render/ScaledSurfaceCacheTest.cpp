/*
 * Checks that the cache hands back one resampled cairo surface for each pair of source pixels and
 * size, that it picks the surface format from whether the pixels are opaque, that pixels once
 * freed never answer for new ones even at the same address, and that it drops the least recently
 * asked-for copy once its byte budget is passed. Each test makes pixels with `filled`, wraps them
 * with `scaled` and reads back sizes, formats, first pixels or `keptBytes`.
 */
#include <gtest/gtest.h>

#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/ScaledSurfaceCache.h"

namespace {

// Allocated apart from its control block, so that freed pixels' address can be taken again.
std::shared_ptr<const CGBitmap> filled(int width, int height, std::uint32_t argb) {
    return std::shared_ptr<const CGBitmap>(new CGBitmap(width, height, argb));
}

std::uint32_t firstPixel(cairo_surface_t* surface) {
    // Flushes first so any pending drawing is written before the raw first 32-bit word is read.
    cairo_surface_flush(surface);
    return *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
}

SharedCairoSurface scaled(ScaledSurfaceCache& cache, const std::shared_ptr<const CGBitmap>& pixels,
                          int width, int height) {
    // The source surface is released when this returns; only the pixels' shared pointer stays with
    // the caller.
    const auto source = CairoBitmap::surfaceSharing(pixels);
    return cache.surfaceFor(pixels, source.get(), width, height);
}

}  // namespace

TEST(ScaledSurfaceCacheTest, ResamplesAnImageOncePerSize) {
    ScaledSurfaceCache cache;
    const auto pixels = filled(4, 4, 0xff00ff00);
    const auto first = scaled(cache, pixels, 10, 6);
    EXPECT_EQ(10, cairo_image_surface_get_width(first.get()));
    EXPECT_EQ(6, cairo_image_surface_get_height(first.get()));
    EXPECT_EQ(first, scaled(cache, pixels, 10, 6));
    EXPECT_NE(first, scaled(cache, pixels, 12, 6));
    // 10 x 6 x 4 = 240 bytes plus 12 x 6 x 4 = 288 bytes makes 528: both sizes are kept, and
    // asking again for 10 x 6 added nothing.
    EXPECT_EQ(10u * 6 * 4 + 12u * 6 * 4, cache.keptBytes());
}

TEST(ScaledSurfaceCacheTest, OpaquePixelsBecomeAnRGBSurfaceAndTranslucentOnesKeepAlpha) {
    ScaledSurfaceCache cache;
    const auto opaque = scaled(cache, filled(2, 2, 0xffff0000), 4, 4);
    const auto translucent = scaled(cache, filled(2, 2, 0x80800000), 4, 4);
    EXPECT_EQ(CAIRO_FORMAT_RGB24, cairo_image_surface_get_format(opaque.get()));
    // The top byte of an RGB24 surface is unused, so only the low 24 bits are compared.
    EXPECT_EQ(0xff0000u, firstPixel(opaque.get()) & 0xffffffu);
    EXPECT_EQ(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_format(translucent.get()));
    EXPECT_EQ(0x80800000u, firstPixel(translucent.get()));
}

TEST(ScaledSurfaceCacheTest, PixelsThatAreGoneNeverAnswerForNewOnes) {
    ScaledSurfaceCache cache;
    auto red = filled(2, 2, 0xffff0000);
    const void* address = red.get();
    scaled(cache, red, 4, 4);
    red.reset();
    // New pixels are resampled afresh, also when they take the old ones' address.
    const auto blue = filled(2, 2, 0xff0000ff);
    const auto answer = scaled(cache, blue, 4, 4);
    // The message tells whether the address was in fact reused, the case this test is about.
    EXPECT_EQ(0x0000ffu, firstPixel(answer.get()) & 0xffffffu)
        << "same address: " << (blue.get() == address);
}

TEST(ScaledSurfaceCacheTest, GivesUpTheLeastRecentlyDrawnPastItsBudget) {
    // Room for two 10 x 10 copies (400 bytes each).
    ScaledSurfaceCache cache(800);
    const auto a = filled(2, 2, 0xffff0000), b = filled(2, 2, 0xff00ff00),
               c = filled(2, 2, 0xff0000ff);
    const auto keptA = scaled(cache, a, 10, 10);
    const auto keptB = scaled(cache, b, 10, 10);
    EXPECT_EQ(keptA, scaled(cache, a, 10, 10));  // a is now the most recent
    // a and b take 400 bytes each, 800 in all; c adds 400 more, making 1200, so b, now the least
    // recent, is dropped and 800 remain.
    scaled(cache, c, 10, 10);
    EXPECT_EQ(800u, cache.keptBytes());
    EXPECT_EQ(keptA, scaled(cache, a, 10, 10));
    EXPECT_NE(keptB, scaled(cache, b, 10, 10));
}
