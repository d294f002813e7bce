/*
 * Tests the retry back-off alone: the delay after each failure in a row, and when the sequence
 * starts over.
 */
#include "app/Controllers/Player/QVPlayerRetryBackOff.h"

#include <vector>

#include <gtest/gtest.h>

namespace lumora::test {
namespace {

// Records `failures` failures at the same played position and returns each delay in turn.
std::vector<double> delays(QVPlayerRetryBackOff& backOff, int failures, double at = 0) {
    std::vector<double> found;
    for (int failure = 0; failure < failures; ++failure) {
        found.push_back(backOff.delayAfterFailureAt(at));
    }
    return found;
}

TEST(QVPlayerRetryBackOffTest, DoublesFromOneSecondUpToThirty) {
    QVPlayerRetryBackOff backOff;
    EXPECT_EQ(delays(backOff, 7), (std::vector<double>{1, 2, 4, 8, 16, 30, 30}));
}

TEST(QVPlayerRetryBackOffTest, StartsAgainThirtySecondsPastTheLastFailureOrWhenAsked) {
    const struct {
        const char* name;
        double playedTo;
        bool viewerRetries;
        double next;
    } cases[] = {
        {"short of 30 s past the failure", 129.9, false, 8},
        {"30 s past the failure", 130, false, 1},
        {"30 s past an earlier failure only", 75, false, 8},
        {"a retry the viewer asks for", 100, true, 1},
    };
    for (const auto& test : cases) {
        QVPlayerRetryBackOff backOff;
        // Each case starts the same way: two failures at 40 s (waits of 1 s and 2 s), then one at
        // 100 s (4 s), so the next wait is 8 s unless the sequence starts over.
        delays(backOff, 2, 40);
        backOff.delayAfterFailureAt(100);
        backOff.progressTo(test.playedTo);
        if (test.viewerRetries) {
            backOff.reset();
        }
        EXPECT_EQ(backOff.delayAfterFailureAt(test.playedTo), test.next) << test.name;
    }
}

}  // namespace
}  // namespace lumora::test
