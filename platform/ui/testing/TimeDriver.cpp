#include "platform/ui/testing/TimeDriver.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

void TimeDriver::advance(double seconds) {
    if (auto* manual = dynamic_cast<ManualClock*>(&Clock::current())) {
        manual->advance(seconds);
    } else {
        RunLoop::main().runUntil([] { return false; }, seconds);
    }
    RunLoop::main().drain();
}
