#pragma once

#include <memory>
#include <optional>
#include <string_view>

// "Now" for all code, in seconds since 1970. The app runs on the system clock; tests install a
// ManualClock and move it forward, which fires the main run loop's due timers in order.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual bool isManual() const { return false; }
    // Asked by the main run loop on the main thread when a pass found nothing to do, nothing is
    // posted and no transfer is under way, before it waits for its earliest timer (due at
    // `nextFireDate`; none when nothing is scheduled). A clock that runs ahead moves forward
    // instead and answers true, so the loop goes on without waiting; the others answer false.
    virtual bool moveAheadInsteadOfWaiting(std::optional<double> nextFireDate) {
        (void)nextFireDate;
        return false;
    }

    static Clock& current();
    // Installs `clock` for the rest of the process (or until the next install); nullptr restores
    // the system clock.
    static void install(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
  public:
    double now() const override;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 1'700'000'000.0) : now_(start) {}

    double now() const override { return now_; }
    bool isManual() const override { return true; }

    // Moves time forward by `seconds`, firing every timer and delayed perform of the main run loop
    // that falls due on the way, each at its own fire date, and every task they post.
    void advance(double seconds);
    // Moves time forward to the first main run loop task labelled `label` and runs it, with
    // everything due before it on the way. Answers false, moving nothing, when no such task is
    // scheduled (and false when a task before it cancels it).
    bool advanceTo(std::string_view label);
    // Sets the time without firing anything (for starting a test at a chosen date).
    void set(double now) { now_ = now; }

  private:
    friend class RunLoop;
    double now_;
};

// Installs a manual clock for the lifetime of the guard and restores the system clock after it.
class ManualClockScope {
  public:
    explicit ManualClockScope(double start = 1'700'000'000.0);
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    ManualClock& clock() { return *clock_; }
    void advance(double seconds) { clock_->advance(seconds); }
    bool advanceTo(std::string_view label) { return clock_->advanceTo(label); }

  private:
    std::shared_ptr<ManualClock> clock_;
};
