/*
 * Checks that the rendered-image cache stays under a byte limit by evicting least recently used
 * entries. imageOf makes images whose size is exactly the given byte count, so cache.bytes() can
 * be traced by hand. A find counts as a use and so decides which entry goes first.
 */
#include <gmock/gmock.h>

#include "services/devserver/RenderedImageCache.h"

using lumora::devserver::EncodedImage;
using lumora::devserver::RenderedImageCache;
using testing::Eq;
using testing::IsNull;
using testing::NotNull;

namespace {

std::shared_ptr<const EncodedImage> imageOf(std::size_t bytes) {
    return std::make_shared<const EncodedImage>(
        EncodedImage{std::string(bytes, 'x'), "image/png", "\"e\""});
}

TEST(RenderedImageCacheTest, DropsTheLeastRecentlyUsedOnceOverItsByteLimit) {
    RenderedImageCache cache(100);
    cache.insert("a", imageOf(40));
    cache.insert("b", imageOf(40));
    ASSERT_THAT(cache.find("a"), NotNull());  // "b" is now the least recently used
    // Three 40-byte images would make 120 bytes, over the limit of 100, so only the least recently
    // used entry "b" is dropped, leaving 80.
    cache.insert("c", imageOf(40));
    EXPECT_THAT(cache.find("b"), IsNull());
    EXPECT_THAT(cache.find("a"), NotNull());
    EXPECT_THAT(cache.find("c"), NotNull());
    EXPECT_THAT(cache.bytes(), Eq(80u));

    // Replacing "a" with 10 bytes gives back its 40, so 80 - 40 + 10 = 50.
    cache.insert("a", imageOf(10));
    EXPECT_THAT(cache.bytes(), Eq(50u)) << "a replaced entry gives its bytes back";

    cache.insert("huge", imageOf(101));
    EXPECT_THAT(cache.find("huge"), IsNull());
    EXPECT_THAT(cache.bytes(), Eq(50u)) << "an image over the whole limit evicts nothing";

    // The cache holds "c" (40) and "a" (10); adding exactly 100 bytes fits only once every other
    // entry is gone.
    cache.insert("whole", imageOf(100));
    EXPECT_THAT(cache.find("whole"), NotNull());
    EXPECT_THAT(cache.find("a"), IsNull());
    EXPECT_THAT(cache.bytes(), Eq(100u));
}

}  // namespace
