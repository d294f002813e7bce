#pragma once

#include <memory>

#include "platform/foundation/RunLoop.h"

// Every later step of the UI kit (animation ends, transitions, delayed performs) is put on the
// main run loop through here, under a label naming what it is.
namespace UIScheduler {
// Runs `task` `delay` seconds from now on the run loop's clock (0 means on the next turn) unless
// the answer is released first.
[[nodiscard]] Cancellation after(double delay, const char* label, RunLoop::Task task);
}  // namespace UIScheduler
