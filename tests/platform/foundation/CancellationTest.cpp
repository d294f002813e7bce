/*
 * Exercises Cancellation, a handle whose cancel work runs at most once: when cancelled by hand,
 * destroyed or assigned over, and never once detached. It also checks that the observation handles
 * from NSNotificationCenter::observe end their observation when released.
 */
#include "platform/foundation/Cancellation.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"

namespace {

TEST(Cancellation, CancelsExactlyOnceWhenReleasedOrMovedFrom) {
    int cancels = 0;
    {
        Cancellation first([&] { ++cancels; });
        // After the move only moved holds the work, so leaving the scope cancels once, not twice.
        Cancellation moved = std::move(first);
        EXPECT_TRUE(moved.isActive());
    }
    EXPECT_EQ(cancels, 1);

    Cancellation byHand([&] { ++cancels; });
    byHand.cancel();
    byHand.cancel();
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(byHand.isActive());
}

TEST(Cancellation, AssigningOverCancelsTheWorkHeldBefore) {
    std::vector<int> cancelled;
    Cancellation held([&] { cancelled.push_back(1); });
    // Assigning cancels the work held before and takes the new one. So 1 is cancelled here, and 2
    // only when the empty handle replaces it.
    held = Cancellation([&] { cancelled.push_back(2); });
    EXPECT_EQ(cancelled, std::vector<int>{1});
    held = Cancellation();
    EXPECT_EQ(cancelled, (std::vector<int>{1, 2}));
}

TEST(Cancellation, DetachingLetsTheWorkRunOnWithNothingToCancel) {
    int cancels = 0;
    {
        Cancellation detached([&] { ++cancels; });
        detached.detach();
        EXPECT_FALSE(detached.isActive());
    }
    EXPECT_EQ(cancels, 0);
}

TEST(NSNotificationCenterObservation, ObservesUntilReleased) {
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    int hits = 0;
    {
        const auto observation =
            center.observe("N", nullptr, [&](const NSNotification&) { ++hits; });
        center.postNotificationName("N");
        EXPECT_EQ(center.observerCount(), 1u);
    }
    center.postNotificationName("N");
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NSNotificationCenterObservation, AnObserverReleasingItselfDuringAPostIsNotCalledAgain) {
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    int hits = 0;
    // Declared before observe so the callback can capture it by reference and cancel its own
    // observation while the post is running. The second post must then skip it.
    NSNotificationCenter::Observation observation;
    observation = center.observe("N", nullptr, [&](const NSNotification&) {
        ++hits;
        observation.cancel();
    });
    center.postNotificationName("N");
    center.postNotificationName("N");
    EXPECT_EQ(hits, 1);
}

}  // namespace
