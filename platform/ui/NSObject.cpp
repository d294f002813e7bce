#include "platform/ui/NSObject.h"

#include <cstdio>
#include <vector>

#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UIScheduler.h"

namespace {

struct PendingPerform {
    const NSObject* target;
    std::string selector;
    std::shared_ptr<ScheduledTask> task;
};

std::vector<PendingPerform>& pendingPerforms() {
    static std::vector<PendingPerform> performs;
    return performs;
}

void forget(const ScheduledTask* task) {
    std::erase_if(pendingPerforms(),
                  [task](const PendingPerform& perform) { return perform.task.get() == task; });
}

}  // namespace

std::string NSObject::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + NSStringFromClass(*this) + ": " + address + ">";
}

void NSObject::cancelPreviousPerformRequestsWithTarget(const NSObject* target) {
    _cancelPerforms(target, nullptr);
}

void NSObject::_performLater(std::string selector, double delay,
                             std::function<void(NSObject&)> perform) {
    std::weak_ptr<NSObject> weakTarget = weak_from_this();
    auto holder = std::make_shared<const ScheduledTask*>(nullptr);
    auto task = UIScheduler::after(delay, "delayed perform", [weakTarget, perform, holder] {
        forget(*holder);
        if (const auto target = weakTarget.lock()) {
            perform(*target);
        }
    });
    *holder = task.get();
    pendingPerforms().push_back({this, std::move(selector), std::move(task)});
}

void NSObject::_cancelPerforms(const NSObject* target, const std::string* selector) {
    std::vector<std::shared_ptr<ScheduledTask>> cancelled;
    std::erase_if(pendingPerforms(), [&](const PendingPerform& perform) {
        const bool matches =
            perform.target == target && (!selector || perform.selector == *selector);
        if (matches) {
            cancelled.push_back(perform.task);
        }
        return matches;
    });
    for (const auto& task : cancelled) {
        task->cancel();
    }
}
