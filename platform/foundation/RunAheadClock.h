#pragma once

#include <atomic>
#include <optional>

#include "platform/foundation/Clock.h"

// The wall's time, which may be let run ahead up to a limit: until it gets there, whenever the
// main run loop has nothing to do but wait for a timer, the clock moves straight to that timer's
// fire date (or to the limit, if sooner), so timers fire in order without their waits taking any
// time. A transfer under way holds it to the wall's pace, so an answer arrives when it comes.
// `now` may be read on any thread; the rest belongs to the main thread.
class RunAheadClock final : public Clock {
  public:
    double now() const override;
    bool moveAheadInsteadOfWaiting(std::optional<double> nextFireDate) override;

    // Lets the clock run ahead up to `limit` (Clock seconds); a limit already past holds it to the
    // wall's pace.
    void runAheadUntil(double limit) { limit_ = limit; }
    void stopRunningAhead() { limit_ = 0; }

  private:
    SystemClock wall_;
    // How far ahead of the wall the clock is, in seconds; it only grows.
    std::atomic<double> ahead_ = 0;
    double limit_ = 0;
};
