/*
 * Tests a cache bounded by a total byte size given with each insert. Finding an entry makes it the
 * most recent, and going over the budget evicts from the least recently used.
 */
#include "platform/foundation/LeastRecentlyUsedCache.h"

#include <string>

#include <gtest/gtest.h>

TEST(LeastRecentlyUsedCacheTest, GivesUpTheLeastRecentlyUsedPastItsBudget) {
    LeastRecentlyUsedCache<std::string, int> cache(30);
    cache.insert("a", 1, 10);
    cache.insert("b", 2, 10);
    cache.insert("c", 3, 10);
    ASSERT_NE(nullptr, cache.find("a"));  // now the most recent
    // Four 10-byte entries make 40 against a budget of 30. b is the least recent, since a was just
    // found, so b goes and 30 remain.
    cache.insert("d", 4, 10);
    EXPECT_EQ(nullptr, cache.find("b"));
    EXPECT_EQ(1, *cache.find("a"));
    EXPECT_EQ(30u, cache.keptBytes());
}

TEST(LeastRecentlyUsedCacheTest, AValueKeptAgainReplacesTheOldAndItsBytes) {
    LeastRecentlyUsedCache<std::string, int> cache(100);
    cache.insert("a", 1, 40);
    // Reinserting also replaces the size: 25 is kept, not 40 + 25 = 65.
    cache.insert("a", 2, 25);
    EXPECT_EQ(2, *cache.find("a"));
    EXPECT_EQ(25u, cache.keptBytes());
    cache.remove("a");
    cache.remove("a");
    EXPECT_EQ(0u, cache.keptBytes());
}

TEST(LeastRecentlyUsedCacheTest, KeepsTheNewestValueEvenWhenItAloneIsOverBudget) {
    LeastRecentlyUsedCache<std::string, int> cache(10);
    cache.insert("small", 1, 5);
    // 5 + 50 exceeds 10, so small is evicted, but large stays although it alone is over budget.
    cache.insert("large", 2, 50);
    EXPECT_EQ(nullptr, cache.find("small"));
    EXPECT_EQ(2, *cache.find("large"));
}
