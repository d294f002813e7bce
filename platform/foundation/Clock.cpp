/*
 * Keeps one process-wide clock, the system clock until another is installed, and hands manual
 * advances to the main run loop so timers fire as time moves.
 */
#include "platform/foundation/Clock.h"

#include <chrono>

#include "platform/foundation/RunLoop.h"

namespace {
// A function-local static, so the system clock exists on first use whatever order statics start
// in.
std::shared_ptr<Clock>& installedClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

Clock& Clock::current() {
    return *installedClock();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void ManualClock::advance(double seconds) {
    RunLoop::main().advanceManualClock(*this, now_ + seconds);
}

bool ManualClock::advanceTo(std::string_view label) {
    return RunLoop::main().advanceManualClockTo(*this, label);
}

ManualClockScope::ManualClockScope(double start) : clock_(std::make_shared<ManualClock>(start)) {
    Clock::install(clock_);
}

// Installs nullptr, so the system clock returns even if another clock was installed before the
// scope.
ManualClockScope::~ManualClockScope() {
    Clock::install(nullptr);
}
