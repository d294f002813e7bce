/*
 * Drives RunLoop::main() under a manual clock starting at 1000, so timers fire only when the test
 * advances time or calls runOnce. Each callback records what ran and the clock reading, and the
 * tests assert on that order. The tests cover posted tasks and drain, one-shot and repeating
 * timers, NSTimer, handles whose release cancels, labels with advanceTo and isScheduled,
 * descriptor watches on pipes, turn-end observers and reset. The last two tests use the real clock
 * and a second thread to show that a waiting loop wakes for a ready descriptor or a cross-thread
 * post.
 */
#include "platform/foundation/RunLoop.h"

#include <unistd.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSTimer.h"

namespace {

class RunLoopTest : public testing::Test {
  protected:
    // Every date in these tests is absolute on this clock, starting at 1000.
    ManualClockScope time{1000};
    RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, AdvancingFiresDueTimersInFireDateOrderEachAtItsOwnTime) {
    std::vector<std::pair<std::string, double>> fired;
    auto record = [&](std::string name) {
        // name is copied into the closure, which runs long after record returns.
        return [&, name] { fired.emplace_back(name, Clock::current().now()); };
    };
    loop.schedule(1003, 0, record("c")).detach();
    loop.schedule(1001, 0, record("a")).detach();
    loop.schedule(1002, 0, record("b1")).detach();
    loop.schedule(1002, 0, record("b2")).detach();
    // This date lies past the advance to 1005, so the task stays pending.
    loop.schedule(1010, 0, record("later")).detach();
    // The advance stops at each due date in turn, so each timer reads its own date, and it ends at
    // 1000 + 5.
    time.advance(5);
    // b1 and b2 share 1002 and keep their scheduling order.
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, double>>{
                         {"a", 1001}, {"b1", 1002}, {"b2", 1002}, {"c", 1003}}));
    EXPECT_EQ(Clock::current().now(), 1005);
}

TEST_F(RunLoopTest, AFireDateAlreadyPastFiresOnTheNextPass) {
    bool fired = false;
    // Date 990 is already past. Scheduling alone runs nothing, and the next runOnce fires it.
    loop.schedule(990, 0, [&] { fired = true; }).detach();
    EXPECT_FALSE(fired);
    loop.runOnce();
    EXPECT_TRUE(fired);
}

TEST_F(RunLoopTest, TasksPostedByATaskRunOnALaterTurn) {
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        // A task posted during a turn waits for the next turn, so 3 misses the first runOnce.
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    loop.runOnce();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    loop.runOnce();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// A task that waits for everything pending (the host's "idle") must not miss what was posted
// before it in the same turn, such as a response's continuation.
TEST_F(RunLoopTest, ADrainInsideATaskRunsTheRestOfItsTurnAndWhatTheyPost) {
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        // drain runs the rest of this turn's queue (2, then 5) and what those post (3) before
        // returning. That is why 4 comes last.
        loop.drain();
        order.push_back(4);
    });
    loop.post([&] {
        order.push_back(2);
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(5); });
    loop.runOnce();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 5, 3, 4}));
}

TEST_F(RunLoopTest, CancelledDelayedPerformNeverRuns) {
    bool ran = false;
    auto perform = loop.performAfterDelay(2, [&] { ran = true; });
    // Cancelling before any time passes removes the task, so advancing past its date runs nothing.
    perform.cancel();
    time.advance(10);
    EXPECT_FALSE(ran);
}

TEST_F(RunLoopTest, ReleasingTheAnswerCancelsAndDetachingLetsTheTaskRun) {
    std::vector<std::string> ran;
    {
        // The handle is destroyed without detach at the end of this block, which cancels the task.
        auto released = loop.performAfterDelay(1, [&] { ran.push_back("released"); });
    }
    Cancellation replaced = loop.performAfterDelay(1, [&] { ran.push_back("replaced"); });
    // Assigning a new handle over an old one cancels the old task, so only the replacement runs.
    replaced = loop.performAfterDelay(2, [&] { ran.push_back("replacement"); });
    // detach keeps the task alive after its temporary handle is destroyed.
    loop.performAfterDelay(3, [&] { ran.push_back("detached"); }).detach();
    time.advance(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"replacement", "detached"}));
    // Every task has now fired or been cancelled.
    EXPECT_FALSE(loop.hasScheduledTasks());
}

// Runs `onDrop` when the closure holding it goes, as a view holding its own timer does.
class DropAction {
  public:
    explicit DropAction(std::function<void()> onDrop) : onDrop_(std::move(onDrop)) {}
    // Because the closures hold this through a shared_ptr, onDrop_ runs only when the last closure
    // holding it is destroyed.
    ~DropAction() { onDrop_(); }
    DropAction(const DropAction&) = delete;
    DropAction& operator=(const DropAction&) = delete;

  private:
    std::function<void()> onDrop_;
};

// reset must destroy every waiting closure, even when destroying one cancels another entry,
// schedules new work or releases a watch mid-drop.
TEST_F(RunLoopTest, DroppingTheWaitingWorkSurvivesWhatTheDroppedTasksReleaseAndCancel) {
    bool ran = false;
    // Each task releases something that cancels the other's timer, reschedules, or ends a watch.
    Cancellation later;
    auto first = loop.performAfterDelay(
        1, [dropped = std::make_shared<DropAction>([&] { later.cancel(); })] {});
    later = loop.performAfterDelay(
        2, [&ran, dropped = std::make_shared<DropAction>([&] { first.cancel(); })] { ran = true; });
    Cancellation watch = loop.watchDescriptor(0, POLLIN, [](short) {});
    Cancellation releasing = loop.watchDescriptor(
        1, POLLIN, [dropped = std::make_shared<DropAction>([&] {
                        watch.cancel();
                        // This timer is scheduled while reset is dropping closures. The checks
                        // below require that it neither stays scheduled nor runs.
                        loop.performAfterDelay(1, [&] { ran = true; }).detach();
                    })](short) {});
    loop.reset();
    EXPECT_FALSE(loop.hasScheduledTasks());
    time.advance(10);
    EXPECT_FALSE(ran);
}

TEST_F(RunLoopTest, RepeatingTimerFiresAtEachIntervalUntilInvalidated) {
    std::vector<double> fires;
    // Repeats every 1.5 s and invalidates itself from inside its third call.
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.5, true, [&](NSTimer& self) {
        fires.push_back(Clock::current().now());
        if (fires.size() == 3) {
            self.invalidate();
        }
    });
    time.advance(10);
    // Each fire comes one interval after the previous one: 1000 + 1.5, + 3, + 4.5.
    EXPECT_EQ(fires, (std::vector<double>{1001.5, 1003, 1004.5}));
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, OneShotTimerInvalidatesItselfAndCanBeMovedBeforeFiring) {
    int fires = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(5, false, [&](NSTimer&) { ++fires; });
    // Moves the fire date from 1005 to 1008, so the first advance to 1005 fires nothing and the
    // next 3 s reach it.
    timer->setFireDate(NSDate(1008));
    time.advance(5);
    EXPECT_EQ(fires, 0);
    time.advance(3);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(timer->isValid());
    // A one-shot timer is invalid after firing and never fires again.
    time.advance(100);
    EXPECT_EQ(fires, 1);
}

TEST_F(RunLoopTest, ATimerScheduledByATimerWithinTheAdvanceAlsoFires) {
    std::vector<double> fires;
    // The nested timer lands at 1001 + 1 = 1002, still inside the advance to 1003, so it fires
    // too.
    loop.performAfterDelay(1,
                           [&] {
                               fires.push_back(Clock::current().now());
                               loop.performAfterDelay(
                                       1, [&] { fires.push_back(Clock::current().now()); })
                                   .detach();
                           })
        .detach();
    time.advance(3);
    EXPECT_EQ(fires, (std::vector<double>{1001, 1002}));
}

TEST_F(RunLoopTest, AskingForALabelSeesOnlyTasksStillWaiting) {
    auto perform = loop.performAfterDelay(
        2, [] {}, "fade-out");
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        1, true, [](NSTimer&) {}, "poll");
    // The date recorded for the label is 1000 + 2.
    EXPECT_EQ(loop.lastFireDate("fade-out"), 1002);
    EXPECT_TRUE(loop.isScheduled("fade-out"));
    EXPECT_TRUE(loop.isScheduled("poll"));
    // Labels match whole: "fade" finds nothing though "fade-out" is waiting.
    EXPECT_FALSE(loop.isScheduled("fade"));
    time.advance(2);
    EXPECT_FALSE(loop.isScheduled("fade-out"));
    // A repeating timer keeps its label after firing, until it is invalidated.
    EXPECT_TRUE(loop.isScheduled("poll")) << "a repeating timer stays scheduled";
    timer->invalidate();
    EXPECT_FALSE(loop.isScheduled("poll"));
}

TEST_F(RunLoopTest, AdvancingToALabelRunsEverythingBeforeItThenItAndStops) {
    std::vector<std::pair<std::string, double>> fired;
    auto record = [&](std::string name) {
        return [&, name] { fired.emplace_back(name, Clock::current().now()); };
    };
    loop.schedule(1004, 0, record("after")).detach();
    // Two tasks share this label. advanceTo stops at the first of them in fire-date order.
    loop.schedule(1003, 0, record("done"), "completion").detach();
    loop.schedule(1003, 0, record("same time, later")).detach();
    loop.schedule(1001, 0,
                  [&] {
                      fired.emplace_back("early", Clock::current().now());
                      loop.post(record("posted by early"));
                  })
        .detach();
    loop.schedule(1009, 0, record("second"), "completion").detach();

    // advanceTo runs everything due before the labelled task, including the task "early" posts,
    // then the labelled task itself, and stops there. The unlabelled task at the same date 1003,
    // scheduled later, is left for the next call.
    EXPECT_TRUE(time.advanceTo("completion"));
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, double>>{
                         {"early", 1001}, {"posted by early", 1001}, {"done", 1003}}));
    EXPECT_EQ(Clock::current().now(), 1003);

    fired.clear();
    // The next call targets the remaining "completion" at 1009 and runs what comes before it
    // first.
    EXPECT_TRUE(time.advanceTo("completion"));
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, double>>{
                         {"same time, later", 1003}, {"after", 1004}, {"second", 1009}}));
}

TEST_F(RunLoopTest, AdvancingToALabelNobodyScheduledMovesNothing) {
    bool ran = false;
    loop.performAfterDelay(1, [&] { ran = true; }).detach();
    // An unknown label answers false and moves neither the clock nor the timer at 1001.
    EXPECT_FALSE(time.advanceTo("missing"));
    EXPECT_FALSE(ran);
    EXPECT_EQ(Clock::current().now(), 1000);
}

TEST_F(RunLoopTest, AdvancingToALabelATaskBeforeItCancelsAnswersFalse) {
    auto target = loop.performAfterDelay(
        5, [] { FAIL() << "cancelled, must not run"; }, "late");
    loop.performAfterDelay(1, [&] { target.cancel(); }).detach();
    // The labelled task is cancelled by a task before it, so the answer is false and the clock
    // stays at 1001, where the cancelling task ran.
    EXPECT_FALSE(time.advanceTo("late"));
    EXPECT_EQ(Clock::current().now(), 1001);
}

// Both ends of a pipe, closed at the end of the test.
class Pipe {
  public:
    // pipe() fills ends_ with the read end at index 0 and the write end at index 1.
    Pipe() { EXPECT_EQ(pipe(ends_.data()), 0); }
    ~Pipe() {
        // closeWriteEnd marks the end as -1, so a test that already closed it is not closed twice.
        closeWriteEnd();
        close(ends_[0]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return ends_[0]; }
    void writeByte() { EXPECT_EQ(write(ends_[1], "x", 1), 1); }
    char readByte() {
        char byte = 0;
        EXPECT_EQ(read(ends_[0], &byte, 1), 1);
        return byte;
    }
    void closeWriteEnd() {
        if (ends_[1] >= 0) {
            close(ends_[1]);
            ends_[1] = -1;
        }
    }

  private:
    std::array<int, 2> ends_{-1, -1};
};

TEST_F(RunLoopTest, AWatchedDescriptorCallsBackWhileReadyUntilReleased) {
    Pipe pipe;
    std::vector<short> calls;
    // The callback reads the byte back out, so the descriptor is no longer ready on the next pass.
    auto watch = loop.watchDescriptor(pipe.readEnd(), POLLIN, [&](short ready) {
        calls.push_back(ready);
        pipe.readByte();
    });
    loop.runOnce();
    EXPECT_TRUE(calls.empty()) << "nothing to read yet";
    pipe.writeByte();
    loop.runOnce();
    // The callback gets the ready events poll reported, here just POLLIN.
    EXPECT_EQ(calls, std::vector<short>{POLLIN});

    // Once the watch is released, a ready descriptor calls nothing.
    watch.cancel();
    pipe.writeByte();
    loop.runOnce();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(RunLoopTest, AWatchReportsTheOtherEndHangingUp) {
    Pipe pipe;
    short seen = 0;
    auto watch = loop.watchDescriptor(pipe.readEnd(), POLLIN, [&](short ready) { seen = ready; });
    // With the write end closed, poll reports POLLHUP on the read end even though only POLLIN was
    // asked for.
    pipe.closeWriteEnd();
    loop.runOnce();
    EXPECT_TRUE(seen & POLLHUP);
}

TEST_F(RunLoopTest, AWatchReleasedByAnEarlierCallbackInThePassDoesNotRun) {
    Pipe first;
    Pipe second;
    int secondCalls = 0;
    Cancellation secondWatch;
    // Both pipes are ready in the same pass. The first callback releases the second watch, which
    // then must not run though poll already reported it ready.
    auto firstWatch = loop.watchDescriptor(first.readEnd(), POLLIN, [&](short) {
        first.readByte();
        secondWatch.cancel();
    });
    secondWatch = loop.watchDescriptor(second.readEnd(), POLLIN, [&](short) { ++secondCalls; });
    first.writeByte();
    second.writeByte();
    loop.runOnce();
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(RunLoopTest, TheNextOneShotFireDateLeavesRepeatingTimersOut) {
    EXPECT_EQ(loop.nextOneShotFireDate(), std::nullopt);
    // Interval 0.1 makes this timer repeat, and repeating timers are left out of the answer.
    auto ticks = loop.schedule(1000.1, 0.1, [] {});
    EXPECT_EQ(loop.nextOneShotFireDate(), std::nullopt);
    auto later = loop.performAfterDelay(3, [] {});
    auto sooner = loop.performAfterDelay(1, [] {});
    // The answer is the earliest one-shot date, 1000 + 1, and cancelling it uncovers the next,
    // 1003.
    EXPECT_EQ(loop.nextOneShotFireDate(), 1001);
    sooner.cancel();
    EXPECT_EQ(loop.nextOneShotFireDate(), 1003);
}

TEST_F(RunLoopTest, TurnEndObserversRunAfterThePassesWorkUntilReleased) {
    std::vector<std::string> order;
    Cancellation second;
    // Observers run after the turn's task and timer. The first releases the second during the same
    // turn end, so the second never runs.
    auto first = loop.observeTurnEnds([&] {
        order.push_back("first");
        second.cancel();
    });
    second = loop.observeTurnEnds([&] { order.push_back("second"); });
    loop.post([&] { order.push_back("task"); });
    loop.schedule(990, 0, [&] { order.push_back("timer"); }).detach();
    loop.runOnce();
    EXPECT_EQ(order, (std::vector<std::string>{"task", "timer", "first"}));

    // With both observers released, a later turn adds nothing.
    first.cancel();
    loop.runOnce();
    EXPECT_EQ(order.size(), 3u);
}

TEST(RunLoopRealTime, AWaitingLoopWakesForAWatchedDescriptor) {
    Pipe pipe;
    bool read = false;
    auto watch = RunLoop::main().watchDescriptor(pipe.readEnd(), POLLIN, [&](short) {
        pipe.readByte();
        read = true;
    });
    // The write comes from another thread while runUntil waits up to 5 s on the real clock.
    std::thread writer([&] { pipe.writeByte(); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return read; }, 5));
    writer.join();
}

TEST(RunLoopRealTime, APostFromAnotherThreadWakesAWaitingLoop) {
    bool ran = false;
    // post may be called from another thread and wakes the waiting loop.
    std::thread poster([&] { RunLoop::main().post([&] { ran = true; }); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return ran; }, 5));
    poster.join();
}

}  // namespace
