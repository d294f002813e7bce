/*
 * Wraps a block in a task on the main RunLoop. schedule gives the loop a task that holds the timer
 * by shared pointer, so a scheduled timer lives until invalidate cancels that task. fire runs the
 * block, and a one-shot timer invalidates itself before the block runs. A repeating timer takes
 * its fire date from the task each time it fires.
 */
#include "platform/foundation/NSTimer.h"

#include "platform/foundation/RunLoop.h"

NSTimer::NSTimer(NSDate fireDate, NSTimeInterval interval, bool repeats, Block block,
                 std::string label)
    : fireDate_(fireDate),
      interval_(interval),
      repeats_(repeats),
      block_(std::move(block)),
      label_(std::move(label)) {}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(NSTimeInterval interval,
                                                                 bool repeats, Block block,
                                                                 std::string label) {
    auto timer = timerWithFireDate(NSDate::dateWithTimeIntervalSinceNow(interval), interval,
                                   repeats, std::move(block), std::move(label));
    timer->schedule();
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::timerWithFireDate(NSDate fireDate, NSTimeInterval interval,
                                                    bool repeats, Block block, std::string label) {
    // new is used because the constructor is private; the timer must be owned by a shared_ptr
    // before schedule can call shared_from_this.
    return std::shared_ptr<NSTimer>(
        new NSTimer(fireDate, interval, repeats, std::move(block), std::move(label)));
}

void NSTimer::schedule() {
    // A second schedule, or one after invalidate, does nothing, so a timer never has more than one
    // task.
    if (invalidated_ || scheduled_) {
        return;
    }
    // The run loop's task holds the timer strongly, as the platform's run loop retains timers.
    scheduled_ = RunLoop::main().scheduleTask(
        fireDate_.timeIntervalSince1970(), repeats_ ? interval_ : 0,
        [self = shared_from_this()] { self->onFire(); }, label_);
}

void NSTimer::onFire() {
    if (repeats_) {
        // For a repeating timer, fireDate_ is copied from the run loop's task, so fireDate()
        // follows the loop's schedule.
        fireDate_ = NSDate(scheduled_->fireDate());
    }
    fire();
}

void NSTimer::fire() {
    if (invalidated_) {
        return;
    }
    auto block = block_;  // the block may invalidate or drop this timer
    if (!repeats_) {
        // Because this runs before the block, the block sees isValid() false, and a schedule call
        // from inside it does nothing.
        invalidate();
    }
    if (block) {
        block(*this);
    }
}

void NSTimer::invalidate() {
    invalidated_ = true;
    if (scheduled_) {
        RunLoop::main().cancel(scheduled_);
    }
    // Clearing the block releases what it captured, even while others still hold the timer.
    block_ = nullptr;
}

bool NSTimer::isValid() const {
    return !invalidated_;
}

void NSTimer::setFireDate(NSDate fireDate) {
    fireDate_ = fireDate;
    // An unscheduled timer only records the date, which a later schedule uses.
    if (scheduled_ && !invalidated_) {
        RunLoop::main().reschedule(scheduled_, fireDate.timeIntervalSince1970());
    }
}
