/*
 * Tests RunAheadClock installed as the process clock behind RunLoop::main(). Once runAheadUntil
 * gives it a limit, the clock jumps to each timer's date instead of waiting. Without a limit, at
 * the limit or after stopRunningAhead, it moves at the wall's pace. All readings are measured from
 * start, which is taken from the clock when the fixture is built, and compared within kWallSlack.
 */
#include "platform/foundation/RunAheadClock.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"

namespace {

// The run loop's waits take a little of the wall's time around each jump.
constexpr double kWallSlack = 0.5;

class RunAheadClockTest : public testing::Test {
  protected:
    // Member initializers have already run here, so start is read from this clock directly. The
    // install happens before any test body schedules a timer.
    RunAheadClockTest() { Clock::install(clock); }

    std::shared_ptr<RunAheadClock> clock = std::make_shared<RunAheadClock>();
    RunLoop& loop = RunLoop::main();
    const double start = clock->now();
};

TEST_F(RunAheadClockTest, TimersFireInOrderEachAtItsOwnDateWithoutWaitingForTheWall) {
    std::vector<std::pair<std::string, double>> fired;
    auto record = [&](std::string name) {
        // name is captured by value because the returned closure outlives the call that made it.
        return [&, name] { fired.emplace_back(name, clock->now() - start); };
    };
    loop.performAfterDelay(30, record("c")).detach();
    loop.performAfterDelay(10, record("a")).detach();
    loop.performAfterDelay(20, record("b1")).detach();
    loop.performAfterDelay(20, record("b2")).detach();
    // This timer at 25 schedules another 15 later, at 40, still under the limit of 60, so it fires
    // in the same run ahead.
    loop.performAfterDelay(
            25, [&] { loop.performAfterDelay(15, record("scheduled by a timer")).detach(); })
        .detach();
    // A limit of 60 covers every timer here, the latest being at 40.
    clock->runAheadUntil(start + 60);

    // Forty seconds of timers, well within the five seconds of the wall the loop is given.
    ASSERT_TRUE(loop.runUntil([&] { return fired.size() == 5; }, 5));
    // b1 and b2 share date 20 and fire in the order they were scheduled.
    const std::vector<std::pair<std::string, double>> expected = {
        {"a", 10}, {"b1", 20}, {"b2", 20}, {"c", 30}, {"scheduled by a timer", 40}};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(fired[index].first, expected[index].first);
        EXPECT_NEAR(fired[index].second, expected[index].second, kWallSlack) << fired[index].first;
    }
}

TEST_F(RunAheadClockTest, StopsAtItsLimitAndThenKeepsTheWallsPace) {
    bool fired = false;
    loop.performAfterDelay(10, [&] { fired = true; }).detach();
    // The limit of 5 falls before the timer at 10, so the clock stops short of it.
    clock->runAheadUntil(start + 5);

    // After the jump to 5 the clock keeps the wall's pace, so 0.3 s of waiting leaves it near 5.3.
    EXPECT_FALSE(loop.runUntil([&] { return fired; }, 0.3));
    EXPECT_NEAR(clock->now() - start, 5.3, kWallSlack);

    // A later limit lets it on to the timer.
    clock->runAheadUntil(start + 60);
    ASSERT_TRUE(loop.runUntil([&] { return fired; }, 5));
    // The clock stops at the timer's date, 10, not at the new limit of 60, once the loop's
    // condition is met.
    EXPECT_NEAR(clock->now() - start, 10, kWallSlack);
}

TEST_F(RunAheadClockTest, WithoutALimitOrAfterStoppingItKeepsTheWallsPace) {
    bool fired = false;
    loop.performAfterDelay(10, [&] { fired = true; }).detach();
    // With no limit the clock only follows the wall, so a timer 10 s away cannot fire in 0.2 s.
    EXPECT_FALSE(loop.runUntil([&] { return fired; }, 0.2));

    clock->runAheadUntil(start + 60);
    clock->stopRunningAhead();
    EXPECT_FALSE(loop.runUntil([&] { return fired; }, 0.2));
    // The limit was withdrawn before any jump, so only the two 0.2 s waits show: 0.2 + 0.2 = 0.4.
    EXPECT_NEAR(clock->now() - start, 0.4, kWallSlack);
}

}  // namespace
