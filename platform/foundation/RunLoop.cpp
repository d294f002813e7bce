#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainThread.h"

void ScheduledTask::cancel() {
    RunLoop::main().cancel(shared_from_this());
}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

void RunLoop::post(Task task) {
    RunLoopIODriver* driver;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        driver = ioDriver_;
    }
    posted_.notify_one();
    if (driver) {
        driver->wakeup();
    }
}

std::shared_ptr<ScheduledTask> RunLoop::schedule(double fireDate, double interval, Task task,
                                                 std::string label) {
    LUMORA_ASSERT_MAIN_THREAD();
    auto scheduled = std::make_shared<ScheduledTask>();
    scheduled->label_ = std::move(label);
    scheduled->fireDate_ = fireDate;
    scheduled->interval_ = interval;
    scheduled->task_ = std::move(task);
    insert(scheduled);
    return scheduled;
}

std::shared_ptr<ScheduledTask> RunLoop::performAfterDelay(double delay, Task task,
                                                          std::string label) {
    return schedule(Clock::current().now() + delay, 0, std::move(task), std::move(label));
}

void RunLoop::reschedule(const std::shared_ptr<ScheduledTask>& scheduled, double fireDate) {
    LUMORA_ASSERT_MAIN_THREAD();
    if (scheduled->cancelled_) {
        return;
    }
    remove(*scheduled);
    scheduled->fireDate_ = fireDate;
    insert(scheduled);
}

void RunLoop::cancel(const std::shared_ptr<ScheduledTask>& scheduled) {
    LUMORA_ASSERT_MAIN_THREAD();
    if (!scheduled || scheduled->cancelled_) {
        return;
    }
    scheduled->cancelled_ = true;
    remove(*scheduled);
    scheduled->task_ = nullptr;
}

void RunLoop::insert(const std::shared_ptr<ScheduledTask>& scheduled) {
    scheduled->sequence_ = nextSequence_++;
    timers_[{scheduled->fireDate_, scheduled->sequence_}] = scheduled;
}

void RunLoop::remove(const ScheduledTask& scheduled) {
    timers_.erase({scheduled.fireDate_, scheduled.sequence_});
}

RunLoopIODriver* RunLoop::currentIODriver() {
    std::lock_guard lock(mutex_);
    return ioDriver_;
}

void RunLoop::setIODriver(RunLoopIODriver* driver) {
    std::lock_guard lock(mutex_);
    ioDriver_ = driver;
}

bool RunLoop::runPostedTasks() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        task();
    }
    return !batch.empty();
}

void RunLoop::fire(const std::shared_ptr<ScheduledTask>& scheduled) {
    remove(*scheduled);
    // Keep the task alive while it runs: it may cancel or drop its own timer.
    auto task = scheduled->task_;
    if (scheduled->interval_ > 0) {
        // A late repeating timer skips the fires it missed, as the platform's timers do.
        const double now = Clock::current().now();
        scheduled->fireDate_ += scheduled->interval_;
        if (scheduled->fireDate_ <= now) {
            scheduled->fireDate_ = now + scheduled->interval_;
        }
        insert(scheduled);
    } else {
        scheduled->cancelled_ = true;
        scheduled->task_ = nullptr;
    }
    if (task) {
        task();
    }
}

bool RunLoop::fireDueTimers(double now) {
    // Only timers due when the pass starts fire in it; a timer they schedule waits for the next.
    std::vector<std::shared_ptr<ScheduledTask>> due;
    for (auto& [key, scheduled] : timers_) {
        if (key.first > now) {
            break;
        }
        due.push_back(scheduled);
    }
    for (auto& scheduled : due) {
        if (!scheduled->cancelled_ && scheduled->fireDate_ <= now) {
            fire(scheduled);
        }
    }
    return !due.empty();
}

bool RunLoop::runOnce(double maxWaitSeconds) {
    bool ran = runPostedTasks();
    ran = fireDueTimers(Clock::current().now()) || ran;
    if (ran || maxWaitSeconds <= 0) {
        // A steady stream of tasks must not starve the transfers.
        if (RunLoopIODriver* driver = currentIODriver()) {
            driver->poll(0);
        }
        return ran;
    }
    double wait = maxWaitSeconds;
    if (!Clock::current().isManual() && !timers_.empty()) {
        wait = std::clamp(timers_.begin()->first.first - Clock::current().now(), 0.0, wait);
    }
    RunLoopIODriver* driver;
    {
        std::unique_lock lock(mutex_);
        driver = ioDriver_;
        if (!driver) {
            posted_.wait_for(lock, std::chrono::duration<double>(wait),
                             [this] { return !tasks_.empty(); });
        }
    }
    if (driver) {
        driver->poll(static_cast<int>(wait * 1000));
    }
    return false;
}

void RunLoop::run() {
    stopped_ = false;
    while (!stopped_) {
        runOnce(1.0);
    }
}

void RunLoop::stop() {
    stopped_ = true;
    post([] {});
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeLimitSeconds) {
    using std::chrono::steady_clock;
    const auto deadline = steady_clock::now() + std::chrono::duration<double>(timeLimitSeconds);
    while (!done()) {
        const double left = std::chrono::duration<double>(deadline - steady_clock::now()).count();
        if (left <= 0) {
            return false;
        }
        runOnce(std::min(left, 0.25));
    }
    return true;
}

void RunLoop::drain() {
    while (runPostedTasks()) {
    }
}

void RunLoop::advanceManualClock(ManualClock& clock, double target) {
    drain();
    while (!timers_.empty() && timers_.begin()->first.first <= target) {
        auto scheduled = timers_.begin()->second;
        clock.now_ = std::max(clock.now_, scheduled->fireDate_);
        fire(scheduled);
        drain();
    }
    clock.now_ = std::max(clock.now_, target);
    drain();
}

std::shared_ptr<ScheduledTask> RunLoop::firstScheduled(std::string_view label) const {
    for (const auto& [key, scheduled] : timers_) {
        if (scheduled->label_ == label) {
            return scheduled;
        }
    }
    return nullptr;
}

bool RunLoop::isScheduled(std::string_view label) const {
    return firstScheduled(label) != nullptr;
}

bool RunLoop::advanceManualClockTo(ManualClock& clock, std::string_view label) {
    drain();
    const auto target = firstScheduled(label);
    if (!target) {
        return false;
    }
    // Fire in order up to the target itself; a task due at the same time after it stays for
    // the next step. An earlier task may move or cancel the target.
    while (!target->cancelled_ && !timers_.empty()) {
        auto scheduled = timers_.begin()->second;
        clock.now_ = std::max(clock.now_, scheduled->fireDate_);
        fire(scheduled);
        drain();
        if (scheduled == target) {
            return true;
        }
    }
    return false;
}

void RunLoop::reset() {
    {
        std::lock_guard lock(mutex_);
        tasks_.clear();
    }
    for (auto& [key, scheduled] : timers_) {
        scheduled->cancelled_ = true;
        scheduled->task_ = nullptr;
    }
    timers_.clear();
    stopped_ = false;
}
