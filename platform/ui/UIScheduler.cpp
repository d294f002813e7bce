#include "platform/ui/UIScheduler.h"

namespace UIScheduler {

std::shared_ptr<ScheduledTask> after(double delay, [[maybe_unused]] const char* label,
                                     RunLoop::Task task) {
    // The label goes to the run loop once it keeps them.
    return RunLoop::main().performAfterDelay(delay, std::move(task));
}

}  // namespace UIScheduler
