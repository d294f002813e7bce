/*
 * Checks that a new cache entry takes the manual clock's current time as its creation date and
 * counts as expired only once its age is strictly past its TTL. The never-expires marker and the
 * largest long never expire.
 */
#include "shared/DataManagers/QVCacheEntry.h"

#include <limits>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"

namespace {

struct ExpiryCase {
    long ttl;
    double age;
    bool expired;
};

TEST(QVCacheEntryTest, ExpiresOnlyAfterItsTTLHasPassed) {
    const ExpiryCase cases[] = {
        {QVCacheEntry::kNeverExpires, 0, false},
        {QVCacheEntry::kNeverExpires, 1e9, false},
        {120, 100, false},
        {120, 120, false},
        {120, 120.5, true},
        {0, 0, false},
        {0, 0.001, true},
        {std::numeric_limits<long>::max(), 1e12, false},
    };
    for (const auto& test : cases) {
        // A fresh clock for each case keeps one row's age from adding to the next.
        ManualClockScope time;
        const auto entry = QVCacheEntry::cacheEntryWithContent(nullptr, test.ttl);
        EXPECT_EQ(entry->creationDate, NSDate::date());
        time.advance(test.age);
        EXPECT_EQ(entry->hasExpired(), test.expired) << test.ttl << " after " << test.age;
    }
}

}  // namespace
