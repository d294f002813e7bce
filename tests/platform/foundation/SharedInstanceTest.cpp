/*
 * Tests SharedInstance<T, Tag>, which makes one shared object per type and tag on first get, and
 * SharedInstanceRegistry, which drops every instance made, the latest first. A last test checks
 * that SharedStateReset::resetAll also clears the installed clock, run loop tasks and notification
 * observers. The destructors of First and Second append to the file-level list dropped, so
 * destruction order can be read back.
 */
#include "platform/foundation/SharedInstance.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/SharedStateReset.h"

namespace {

// Written by the destructors of First and Second, and cleared by the test that reads it.
std::vector<std::string> dropped;

struct Counter {
    int value = 0;
};
struct First {
    ~First() { dropped.push_back("first"); }
};
struct Second {
    ~Second() { dropped.push_back("second"); }
};
struct Relaunching {
    // Asks for its own shared instance while being dropped, as a destructor that reports to a
    // shared service would.
    ~Relaunching();
    int generation = 0;
};
// A generation-1 instance asks for a new instance through get while it is being destroyed,
// supplying a factory for generation 2.
Relaunching::~Relaunching() {
    if (generation == 1) {
        SharedInstance<Relaunching>::get([] {
            auto next = std::make_shared<Relaunching>();
            next->generation = 2;
            return next;
        });
    }
}

TEST(SharedInstance, IsMadeOnceUntilReset) {
    // Without a factory the first get builds a default Counter, value 0.
    auto first = SharedInstance<Counter>::get();
    first->value = 7;
    // Later calls return the same shared_ptr, so the change to value is visible through it.
    EXPECT_EQ(SharedInstance<Counter>::get(), first);
    SharedInstance<Counter>::reset();
    // After reset, get builds a new Counter with value 0.
    EXPECT_EQ(SharedInstance<Counter>::get()->value, 0);
}

TEST(SharedInstance, ASetInstanceServesUntilTheNextReset) {
    auto standIn = std::make_shared<Counter>();
    standIn->value = 9;
    // A set object is returned by get, and resetAll drops it like a made one.
    SharedInstance<Counter>::set(standIn);
    EXPECT_EQ(SharedInstance<Counter>::get(), standIn);
    SharedInstanceRegistry::resetAll();
    EXPECT_EQ(SharedInstance<Counter>::get()->value, 0);
}

TEST(SharedInstance, TagsKeepTwoInstancesOfOneTypeApart) {
    // Other is only declared; it serves as a tag and needs no definition.
    struct Other;
    SharedInstance<Counter>::get()->value = 1;
    SharedInstance<Counter, Other>::get()->value = 2;
    // The tagged instance is a separate object, so writing 2 to it leaves the untagged one at 1.
    EXPECT_EQ(SharedInstance<Counter>::get()->value, 1);
}

TEST(SharedInstanceRegistry, ResetsEveryInstanceUsedTheLatestFirst) {
    dropped.clear();
    SharedInstance<First>::get();
    SharedInstance<Second>::get();
    SharedInstanceRegistry::resetAll();
    // Second was made after First, so it is dropped before it.
    EXPECT_EQ(dropped, (std::vector<std::string>{"second", "first"}));
    SharedInstanceRegistry::resetAll();
    // Nothing made since the last reset, so the second resetAll drops nothing.
    EXPECT_EQ(dropped.size(), 2u) << "nothing left to drop";
}

TEST(SharedInstanceRegistry, AnInstanceAskedForWhileDroppedIsMadeAfresh) {
    SharedInstance<Relaunching>::get([] {
        auto first = std::make_shared<Relaunching>();
        first->generation = 1;
        return first;
    });
    // Dropping generation 1 runs its destructor, which calls get. The instance made during the
    // drop is kept, so get returns generation 2, not a default one with generation 0.
    SharedInstance<Relaunching>::reset();
    EXPECT_EQ(SharedInstance<Relaunching>::get()->generation, 2);
}

TEST(SharedStateReset, LeavesNoTaskObserverClockOrInstanceBehind) {
    // A manual clock at 5 is installed so the reset has a clock to remove.
    auto clock = std::make_shared<ManualClock>(5);
    Clock::install(clock);
    SharedInstance<Counter>::get()->value = 3;
    RunLoop::main()
        .performAfterDelay(
            1, [] {}, "left over")
        .detach();
    int notified = 0;
    NSNotificationCenter::defaultCenter().addObserverForName(
        "N", nullptr, [&](const NSNotification&) { ++notified; });

    lumora::test::SharedStateReset::resetAll();

    // After the reset the current clock is no longer a manual one.
    EXPECT_FALSE(Clock::current().isManual());
    EXPECT_EQ(SharedInstance<Counter>::get()->value, 0);
    // The labelled task left on the main loop is gone.
    EXPECT_FALSE(RunLoop::main().isScheduled("left over"));
    NSNotificationCenter::defaultCenter().postNotificationName("N");
    // The observer added above no longer hears the notification.
    EXPECT_EQ(notified, 0);
}

}  // namespace
