/*
 * Tests NSCache, which keeps shared pointers by key until they are removed or the memory warning
 * is posted on the default notification center. Every live cache empties on that warning, and a
 * destroyed cache must stop observing.
 */
#include "platform/foundation/NSCache.h"

#include <string>

#include <gtest/gtest.h>

namespace {

void postMemoryWarning() {
    NSNotificationCenter::defaultCenter().postNotificationName(
        UIApplicationDidReceiveMemoryWarningNotification);
}

TEST(NSCacheTest, KeepsObjectsUntilRemoved) {
    NSCache<std::string, int> cache;
    const auto one = std::make_shared<int>(1);
    cache.setObject(one, "one");
    cache.setObject(std::make_shared<int>(2), "two");

    // The cache hands back the very pointer it was given.
    EXPECT_EQ(cache.objectForKey("one"), one);
    EXPECT_EQ(cache.objectForKey("three"), nullptr);
    cache.removeObjectForKey("one");
    EXPECT_EQ(cache.objectForKey("one"), nullptr);
    EXPECT_EQ(*cache.objectForKey("two"), 2);
}

TEST(NSCacheTest, AMemoryWarningEmptiesEveryLiveCacheAndNothingElseDoes) {
    NSCache<std::string, int> first;
    first.setObject(std::make_shared<int>(1), "one");
    {
        // Gone before the warning: its observer must go with it.
        NSCache<std::string, int> gone;
        gone.setObject(std::make_shared<int>(1), "one");
    }
    NSCache<int, std::string> second;
    second.setObject(std::make_shared<std::string>("x"), 7);

    // Any other notification leaves the contents alone.
    NSNotificationCenter::defaultCenter().postNotificationName("SomethingElse");
    EXPECT_NE(first.objectForKey("one"), nullptr);

    postMemoryWarning();
    EXPECT_EQ(first.objectForKey("one"), nullptr);
    // The second cache has other key and value types and is emptied too.
    EXPECT_EQ(second.objectForKey(7), nullptr);

    // Still usable, and still listening.
    first.setObject(std::make_shared<int>(3), "three");
    EXPECT_EQ(*first.objectForKey("three"), 3);
    postMemoryWarning();
    EXPECT_EQ(first.objectForKey("three"), nullptr);
}

}  // namespace
