#include "platform/foundation/RunLoop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainThread.h"

void ScheduledTask::cancel() {
    // A task that ran or was dropped with its loop's tasks needs no loop.
    if (!cancelled_) {
        loop_->cancel(shared_from_this());
    }
}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wakeFd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "the run loop's wake-up eventfd");
    }
}

RunLoop::~RunLoop() {
    reset();
    close(wakeFd_);
}

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back({nextTaskNumber_++, std::move(task)});
    }
    const std::uint64_t one = 1;
    // Only a full counter fails, and then the loop is already due to wake.
    [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
}

Cancellation RunLoop::schedule(double fireDate, double interval, Task task, std::string label) {
    const std::weak_ptr<ScheduledTask> scheduled =
        scheduleTask(fireDate, interval, std::move(task), std::move(label));
    return Cancellation([scheduled] {
        if (const auto task = scheduled.lock()) {
            task->cancel();
        }
    });
}

std::shared_ptr<ScheduledTask> RunLoop::scheduleTask(double fireDate, double interval, Task task,
                                                     std::string label) {
    LUMORA_ASSERT_MAIN_THREAD();
    auto scheduled = std::make_shared<ScheduledTask>();
    scheduled->loop_ = this;
    scheduled->label_ = std::move(label);
    scheduled->fireDate_ = fireDate;
    scheduled->interval_ = interval;
    scheduled->task_ = std::move(task);
    insert(scheduled);
    return scheduled;
}

Cancellation RunLoop::performAfterDelay(double delay, Task task, std::string label) {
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

Cancellation RunLoop::watchDescriptor(int fd, short events, DescriptorCallback callback) {
    LUMORA_ASSERT_MAIN_THREAD();
    const auto id = nextWatch_++;
    watches_[id] = {fd, events, std::make_shared<DescriptorCallback>(std::move(callback))};
    return Cancellation([this, id] { watches_.erase(id); });
}

Cancellation RunLoop::observeTurnEnds(Task observer) {
    LUMORA_ASSERT_MAIN_THREAD();
    const auto id = nextWatch_++;
    turnEndObservers_[id] = std::make_shared<Task>(std::move(observer));
    return Cancellation([this, id] { turnEndObservers_.erase(id); });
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
    // The tasks posted before this call, one at a time: a task posted while they run waits for
    // the next call, and a drain inside one of them runs the rest of them first.
    std::uint64_t end = 0;
    {
        std::lock_guard lock(mutex_);
        end = nextTaskNumber_;
    }
    bool ran = false;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty() || tasks_.front().number >= end) {
                return ran;
            }
            task = std::move(tasks_.front().task);
            tasks_.pop_front();
        }
        task();
        ran = true;
    }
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
    // An observer may release itself or another.
    for (const auto& [id, observer] : std::map(turnEndObservers_)) {
        if (turnEndObservers_.contains(id)) {
            (*observer)();
        }
    }
    // A steady stream of tasks must not starve the transfers and watches: they are polled on
    // every pass, without waiting when there was work.
    double wait = 0;
    if (!ran && maxWaitSeconds > 0 && !clockMovedAhead()) {
        wait = maxWaitSeconds;
        if (!Clock::current().isManual() && !timers_.empty()) {
            wait = std::clamp(timers_.begin()->first.first - Clock::current().now(), 0.0, wait);
        }
    }
    return waitForDescriptors(wait) || ran;
}

bool RunLoop::clockMovedAhead() {
    if (const auto* driver = currentIODriver(); driver && driver->hasTransfersUnderWay()) {
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        if (!tasks_.empty()) {
            return false;
        }
    }
    return Clock::current().moveAheadInsteadOfWaiting(
        timers_.empty() ? std::nullopt : std::optional(timers_.begin()->first.first));
}

bool RunLoop::waitForDescriptors(double maxWaitSeconds) {
    RunLoopIODriver* driver = currentIODriver();
    if (!driver && watches_.empty() && maxWaitSeconds <= 0) {
        return false;
    }
    std::vector<pollfd> descriptors;
    std::vector<std::uint64_t> watchIds;
    for (const auto& [id, watch] : watches_) {
        descriptors.push_back({watch.fd, watch.events, 0});
        watchIds.push_back(id);
    }
    descriptors.push_back({wakeFd_, POLLIN, 0});
    const int timeoutMs = static_cast<int>(std::ceil(maxWaitSeconds * 1000));
    if (driver) {
        // The driver only waits; which of ours are ready (hang-ups included) is asked here.
        driver->poll(timeoutMs, descriptors);
        ::poll(descriptors.data(), descriptors.size(), 0);
    } else {
        ::poll(descriptors.data(), descriptors.size(), timeoutMs);
    }
    if (descriptors.back().revents & POLLIN) {
        std::uint64_t count;
        [[maybe_unused]] const auto read = ::read(wakeFd_, &count, sizeof count);
    }
    bool ran = false;
    for (std::size_t i = 0; i < watchIds.size(); ++i) {
        if (descriptors[i].revents == 0) {
            continue;
        }
        // A callback may release its own watch or another one: only those still held run.
        const auto found = watches_.find(watchIds[i]);
        if (found == watches_.end()) {
            continue;
        }
        const auto callback = found->second.callback;
        (*callback)(descriptors[i].revents);
        ran = true;
    }
    return ran;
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

std::optional<double> RunLoop::nextOneShotFireDate() const {
    for (const auto& [key, scheduled] : timers_) {
        if (scheduled->interval_ <= 0) {
            return key.first;
        }
    }
    return std::nullopt;
}

std::optional<double> RunLoop::lastFireDate(std::string_view label) const {
    for (auto it = timers_.rbegin(); it != timers_.rend(); ++it) {
        if (it->second->label_ == label) {
            return it->second->fireDate_;
        }
    }
    return std::nullopt;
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
    // What the dropped tasks release may cancel other timers or watches, or schedule new ones:
    // each round takes the containers out first, so those calls find a consistent loop.
    while (true) {
        std::deque<PostedTask> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        auto timers = std::exchange(timers_, {});
        auto watches = std::exchange(watches_, {});
        auto observers = std::exchange(turnEndObservers_, {});
        if (tasks.empty() && timers.empty() && watches.empty() && observers.empty()) {
            break;
        }
        for (auto& [key, scheduled] : timers) {
            scheduled->cancelled_ = true;
        }
        for (auto& [key, scheduled] : timers) {
            scheduled->task_ = nullptr;
        }
    }
    stopped_ = false;
}
