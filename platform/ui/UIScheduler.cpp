/*
 * Forwards delayed UI work to the main run loop, tagged with its label.
 */
#include "platform/ui/UIScheduler.h"

namespace UIScheduler {

Cancellation after(double delay, const char* label, RunLoop::Task task) {
    return RunLoop::main().performAfterDelay(delay, std::move(task), label);
}

}  // namespace UIScheduler
