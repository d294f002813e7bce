/*
 * Keeps every delayed perform in one process-wide list: target, selector key, id and the
 * scheduler's Cancellation. _performLater schedules a task that removes its own entry by id before
 * running. _cancelPerforms takes the matching entries out of the list and then drops them,
 * Cancellation handles included.
 */
#include "platform/ui/NSObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UIScheduler.h"

namespace {

struct PendingPerform {
    const NSObject* target;
    std::string selector;
    std::uint64_t id;
    Cancellation task;
};

std::vector<PendingPerform>& pendingPerforms() {
    static std::vector<PendingPerform> performs;
    return performs;
}

void forget(std::uint64_t id) {
    std::erase_if(pendingPerforms(),
                  [id](const PendingPerform& perform) { return perform.id == id; });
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
    // Ids grow with each call, so forget removes only this perform's entry even when the same
    // target and selector are pending twice.
    static std::uint64_t nextId = 0;
    const std::uint64_t id = nextId++;
    // The target is captured weakly: one destroyed before the delay ends runs nothing.
    std::weak_ptr<NSObject> weakTarget = weak_from_this();
    auto task = UIScheduler::after(delay, "delayed perform", [weakTarget, perform, id] {
        // The entry is removed before `perform` runs, so a perform that schedules or cancels again
        // sees a list without itself.
        forget(id);
        if (const auto target = weakTarget.lock()) {
            perform(*target);
        }
    });
    // The entry keeps a raw pointer, which _cancelPerforms only compares for identity.
    pendingPerforms().push_back({this, std::move(selector), id, std::move(task)});
}

void NSObject::_cancelPerforms(const NSObject* target, const std::string* selector) {
    auto& performs = pendingPerforms();
    // stable_partition keeps the surviving entries at the front, in order. Entries of `target` go
    // after `cancelled`: all of them when `selector` is null, otherwise only those with that
    // selector.
    const auto cancelled =
        std::stable_partition(performs.begin(), performs.end(), [&](const PendingPerform& perform) {
            return perform.target != target || (selector && perform.selector != *selector);
        });
    // Cancelled once the list is settled: what cancelling releases may ask for further performs.
    std::vector<PendingPerform> released(std::make_move_iterator(cancelled),
                                         std::make_move_iterator(performs.end()));
    performs.erase(cancelled, performs.end());
}
