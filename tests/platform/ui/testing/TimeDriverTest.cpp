/*
 * Runs the main run loop on a manual clock through TimeDriver and checks which timers and posted
 * blocks fire, and when settle, isQuiet and whenQuiet call the screen quiet. In these tests the
 * screen is quiet only when the busy predicate returns false and no timer falls due soon. settle
 * and whenQuiet give up once their time limit passes.
 */
#include "platform/ui/testing/TimeDriver.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

TEST(TimeDriverTest, FiresWhatFallsDueAndWhatItPosts) {
    ManualClockScope clock;
    std::vector<std::string> fired;
    RunLoop::main()
        .performAfterDelay(0.5,
                           [&] {
                               fired.push_back("after 0.5");
                               RunLoop::main().post([&] { fired.push_back("next turn"); });
                           })
        .detach();
    RunLoop::main().post([&] { fired.push_back("posted"); });
    // At 0.4 the 0.5 timer is not yet due, so only the posted block has run.
    TimeDriver::advance(0.4);
    EXPECT_EQ(std::vector<std::string>{"posted"}, fired);
    TimeDriver::advance(0.1);
    // The block posted from inside the timer runs in the same advance, after the timer itself.
    EXPECT_EQ((std::vector<std::string>{"posted", "after 0.5", "next turn"}), fired);
}

// Settling lets the clock run through what ends soon, and stops short of what is far off.
TEST(TimeDriverTest, SettlingRunsWhatEndsSoonAndStopsBeforeWhatIsFarOff) {
    ManualClockScope clock;
    const double start = Clock::current().now();
    std::vector<std::string> fired;
    const Cancellation soon =
        RunLoop::main().performAfterDelay(1.5, [&] { fired.push_back("soon"); });
    const Cancellation farOff =
        RunLoop::main().performAfterDelay(60, [&] { fired.push_back("far off"); });
    // A pending timer keeps the screen busy even though the predicate reports idle.
    EXPECT_FALSE(TimeDriver::isQuiet([] { return false; }));

    // The 1.5 timer runs. The 60 timer lies beyond kQuietHorizon, so settling returns true inside
    // its limit of 30 without advancing to it.
    EXPECT_TRUE(TimeDriver::settle([] { return false; }, 30));
    EXPECT_EQ(std::vector<std::string>{"soon"}, fired);
    EXPECT_LT(Clock::current().now() - start, 60 - TimeDriver::kQuietHorizon);
}

// A request still in flight keeps the screen busy: settling gives up after its limit, and the
// non-blocking form answers the same.
TEST(TimeDriverTest, ARequestInFlightKeepsTheScreenBusy) {
    ManualClockScope clock;
    const auto inFlight = [] { return true; };
    EXPECT_FALSE(TimeDriver::isQuiet(inFlight));
    // The predicate never clears, so settling returns false once its 0.05 limit passes.
    EXPECT_FALSE(TimeDriver::settle(inFlight, 0.05));

    std::optional<bool> answer;
    TimeDriver::whenQuiet(inFlight, 1, [&](bool quiet) { answer = quiet; });
    // Moving the clock past the limit of 1 makes whenQuiet answer false.
    clock.advance(2);
    EXPECT_EQ(std::optional<bool>(false), answer);
}

TEST(TimeDriverTest, WhenQuietAnswersOnceTheLastTimerHasFired) {
    ManualClockScope clock;
    bool fired = false;
    const Cancellation timer = RunLoop::main().performAfterDelay(0.3, [&] { fired = true; });
    std::optional<bool> answer;
    TimeDriver::whenQuiet([] { return false; }, 30, [&](bool quiet) { answer = quiet; });
    // whenQuiet gives no answer at once while the 0.3 timer is still pending.
    EXPECT_FALSE(answer);
    clock.advance(0.5);
    EXPECT_TRUE(fired);
    EXPECT_EQ(std::optional<bool>(true), answer);
}
