#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "platform/foundation/Cancellation.h"
#include "platform/foundation/NSTimer.h"

// Owns a scheduled timer: released (destroyed, assigned over or reset) it invalidates the timer,
// so a timer never outlives its owner. The timer's block holds the owner weakly.
class QVTimerToken {
  public:
    QVTimerToken() = default;
    explicit QVTimerToken(std::shared_ptr<NSTimer> timer)
        : timer_(std::move(timer)),
          release_(timer_ ? Cancellation([timer = timer_] { timer->invalidate(); })
                          : Cancellation()) {}

    void reset() { *this = QVTimerToken(); }

    const std::shared_ptr<NSTimer>& timer() const { return timer_; }
    NSTimer* operator->() const { return timer_.get(); }
    explicit operator bool() const { return timer_ != nullptr; }
    friend bool operator==(const QVTimerToken& token, std::nullptr_t) { return !token.timer_; }

  private:
    std::shared_ptr<NSTimer> timer_;
    Cancellation release_;
};
