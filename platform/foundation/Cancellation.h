#pragma once

#include <functional>
#include <utility>

// Owns a piece of pending work (an observer, a request, a descriptor watch) and cancels it when
// released: destroyed, assigned over or cancelled by hand. Move-only, so exactly one owner
// cancels. An owner keeps one per piece of work, so work whose owner is gone stops.
class Cancellation {
  public:
    Cancellation() = default;
    explicit Cancellation(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Cancellation() { cancel(); }

    Cancellation(Cancellation&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Cancellation& operator=(Cancellation&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    // Cancels now; later calls do nothing.
    void cancel() {
        if (auto cancel = std::exchange(cancel_, {})) {
            cancel();
        }
    }
    // Lets the work run on with nothing to cancel it: for work meant to outlive every owner.
    void detach() { cancel_ = {}; }
    // Whether there is still work to cancel.
    bool isActive() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};
