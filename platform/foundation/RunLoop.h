#pragma once

#include <poll.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Cancellation.h"

class ManualClock;

// I/O source driven by the main run loop (the HTTP client's curl multi handle). `poll` waits at
// most `timeoutMs` until its own descriptors or any of `alsoWakeFor` (the loop's) are ready, does
// its ready work and calls its completions on the calling (main) thread.
class RunLoopIODriver {
  public:
    virtual ~RunLoopIODriver() = default;
    virtual void poll(int timeoutMs, std::span<const pollfd> alsoWakeFor) = 0;
    // Whether an exchange is waiting for its answer (a clock must not run ahead of it).
    virtual bool hasTransfersUnderWay() const = 0;
};

class RunLoop;

// A timer or delayed perform scheduled on the run loop, as the timer classes that move it or read
// its fire date hold it. Cancelling (or invalidating the owning NSTimer) guarantees the task never
// runs again. Its label (may be empty) lets a test find it.
class ScheduledTask : public std::enable_shared_from_this<ScheduledTask> {
  public:
    void cancel();
    bool isCancelled() const { return cancelled_; }
    double fireDate() const { return fireDate_; }
    double interval() const { return interval_; }
    const std::string& label() const { return label_; }

  private:
    friend class RunLoop;
    RunLoop* loop_ = nullptr;
    std::string label_;
    double fireDate_ = 0;
    double interval_ = 0;
    std::uint64_t sequence_ = 0;
    bool cancelled_ = false;
    std::function<void()> task_;
};

// The main thread's run loop. Everything the app does runs here: posted tasks, timers, delayed
// performs and network completions. Tasks posted while a task runs run on a later turn.
class RunLoop {
  public:
    using Task = std::function<void()>;

    static RunLoop& main();

    // Runs `task` on a later turn. Safe to call from any thread.
    void post(Task task);

    // Runs `task` once at `fireDate` (Clock seconds), or every `interval` seconds from then when
    // `interval` > 0, until the answer is released. A fire date already past fires on the next
    // pass. Work meant to run whatever happens detaches the answer. Scheduling, rescheduling and
    // cancelling belong to the main thread.
    [[nodiscard]] Cancellation schedule(double fireDate, double interval, Task task,
                                        std::string label = {});
    [[nodiscard]] Cancellation performAfterDelay(double delay, Task task, std::string label = {});
    // The same, answering the task itself, for a timer that moves it or reads its fire date. It
    // runs until cancelled.
    std::shared_ptr<ScheduledTask> scheduleTask(double fireDate, double interval, Task task,
                                                std::string label = {});
    void reschedule(const std::shared_ptr<ScheduledTask>& scheduled, double fireDate);
    void cancel(const std::shared_ptr<ScheduledTask>& scheduled);

    void setIODriver(RunLoopIODriver* driver);

    // Called on the main thread with the poll events that are ready (POLLIN, POLLOUT, POLLHUP...).
    using DescriptorCallback = std::function<void(short readyEvents)>;
    // Watches `fd` for the poll `events` beside the network: while it is ready, the callback runs
    // on each pass of the loop, until the answer is released (it never runs after that).
    [[nodiscard]] Cancellation watchDescriptor(int fd, short events, DescriptorCallback callback);

    // Runs `observer` at the end of every pass of `runOnce`, after its tasks and timers and before
    // it waits (where the device lays out and draws what the turn changed), until the answer is
    // released.
    [[nodiscard]] Cancellation observeTurnEnds(Task observer);

    // One pass: runs the tasks posted before it, fires due timers and, when nothing was ready,
    // waits up to `maxWaitSeconds` (real time) for I/O, a posted task or the next timer. When
    // only a timer is awaited, a clock that runs ahead moves to it instead of the wait.
    // Answers whether any task or timer ran.
    bool runOnce(double maxWaitSeconds = 0);
    // Runs until `stop` is called.
    void run();
    void stop();
    // Runs until `done` answers true or `timeLimitSeconds` of real time have passed; answers
    // `done()`.
    bool runUntil(const std::function<bool()>& done, double timeLimitSeconds);
    // Runs every posted task, including those they post, without waiting. Called from a task, it
    // runs the rest of that task's turn too.
    void drain();

    // Drops every task, timer and descriptor watch (between tests).
    void reset();

    bool hasScheduledTasks() const { return !timers_.empty(); }
    // The fire date of the earliest timer waiting that fires once, if any. A repeating timer is
    // work under way (a playback clock, a countdown's ticks), not work that ends.
    std::optional<double> nextOneShotFireDate() const;
    // Whether a task with `label` is waiting to fire.
    bool isScheduled(std::string_view label) const;
    // The fire date of the last waiting task with `label`, if any.
    std::optional<double> lastFireDate(std::string_view label) const;

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

  private:
    friend class ManualClock;
    using TimerKey = std::pair<double, std::uint64_t>;
    struct Watch {
        int fd;
        short events;
        std::shared_ptr<DescriptorCallback> callback;
    };

    void advanceManualClock(ManualClock& clock, double target);
    bool advanceManualClockTo(ManualClock& clock, std::string_view label);
    std::shared_ptr<ScheduledTask> firstScheduled(std::string_view label) const;
    RunLoopIODriver* currentIODriver();
    bool runPostedTasks();
    bool fireDueTimers(double now);
    void fire(const std::shared_ptr<ScheduledTask>& scheduled);
    void insert(const std::shared_ptr<ScheduledTask>& scheduled);
    void remove(const ScheduledTask& scheduled);
    bool waitForDescriptors(double maxWaitSeconds);
    bool clockMovedAhead();

    struct PostedTask {
        std::uint64_t number;
        Task task;
    };

    std::mutex mutex_;
    std::deque<PostedTask> tasks_;
    std::uint64_t nextTaskNumber_ = 0;
    RunLoopIODriver* ioDriver_ = nullptr;
    // Made readable by `post`, so a wait for descriptors ends when a task arrives.
    int wakeFd_;
    std::map<TimerKey, std::shared_ptr<ScheduledTask>> timers_;
    std::uint64_t nextSequence_ = 0;
    std::map<std::uint64_t, Watch> watches_;
    std::uint64_t nextWatch_ = 0;
    std::map<std::uint64_t, std::shared_ptr<Task>> turnEndObservers_;
    bool stopped_ = false;
};
