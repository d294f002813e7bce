/*
 * Tests ImageCache's byte-limited least-recently-used eviction, where each image costs 4 bytes per
 * pixel. A 10 × 10 square therefore costs 400 bytes.
 */
#include "platform/net/images/ImageCache.h"

#include <gtest/gtest.h>

namespace {

// 4 bytes a pixel: a square of `side` pixels.
std::shared_ptr<UIImage> square(int side) {
    return UIImage::imageWithBitmap(CGBitmap(side, side), 1);
}

}  // namespace

TEST(ImageCacheTest, TheLeastRecentlyUsedGoFirstPastTheByteLimit) {
    // A limit of 1200 bytes holds exactly three 400-byte images.
    ImageCache cache(3 * 400);  // three 10 x 10 images
    const auto first = square(10);
    cache.cacheImage("first", first);
    cache.cacheImage("second", square(10));
    cache.cacheImage("third", square(10));
    // A hit makes "first" the most recent, so "second" goes.
    EXPECT_EQ(first, cache.cachedImage("first"));
    // The fourth image would raise the total to 1600 bytes, so the least recently used entry,
    // "second", is evicted to get back to 1200.
    cache.cacheImage("fourth", square(10));

    EXPECT_EQ(nullptr, cache.cachedImage("second"));
    EXPECT_NE(nullptr, cache.cachedImage("first"));
    EXPECT_NE(nullptr, cache.cachedImage("third"));
    EXPECT_NE(nullptr, cache.cachedImage("fourth"));
    EXPECT_EQ(1200u, cache.totalBytes());

    // Lowering the limit evicts at once until the total fits; 400 bytes leaves only the most
    // recent entry, "fourth".
    cache.setByteLimit(400);
    EXPECT_EQ(400u, cache.totalBytes());
    EXPECT_NE(nullptr, cache.cachedImage("fourth"));
}

TEST(ImageCacheTest, ReplacingAKeyCountsOnceAndTooLargeAnImageIsNotKept) {
    ImageCache cache(1000);
    cache.cacheImage("poster", square(10));
    cache.cacheImage("poster", square(12));
    // The 12 × 12 replacement costs 12 × 12 × 4 = 576 bytes; the 400 bytes of the old entry are
    // not counted as well.
    EXPECT_EQ(576u, cache.totalBytes());

    // 16 × 16 × 4 = 1024 bytes exceeds the 1000-byte limit, so the image is dropped and "poster"
    // is not evicted to make room.
    cache.cacheImage("huge", square(16));
    EXPECT_EQ(nullptr, cache.cachedImage("huge"));
    EXPECT_NE(nullptr, cache.cachedImage("poster"));

    cache.removeAllImages();
    EXPECT_EQ(0u, cache.totalBytes());
    EXPECT_EQ(nullptr, cache.cachedImage("poster"));
}
