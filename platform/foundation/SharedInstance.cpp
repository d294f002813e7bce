/*
 * Keeps one list of reset functions, without duplicates, guarded by a mutex. resetAll copies the
 * list and runs it newest first.
 */
#include "platform/foundation/SharedInstance.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
std::mutex registryMutex;

std::vector<SharedInstanceRegistry::Reset>& resets() {
    // A function-local static exists on first call, even if `add` runs during other files' static
    // initialization.
    static std::vector<SharedInstanceRegistry::Reset> registered;
    return registered;
}
}  // namespace

void SharedInstanceRegistry::add(Reset reset) {
    const std::lock_guard lock(registryMutex);
    auto& registered = resets();
    if (std::find(registered.begin(), registered.end(), reset) == registered.end()) {
        registered.push_back(reset);
    }
}

void SharedInstanceRegistry::resetAll() {
    std::vector<Reset> pending;
    {
        const std::lock_guard lock(registryMutex);
        // A copy, so resets added while these run don't disturb the loop and wait for the next
        // call.
        pending = resets();
    }
    // Run outside the lock: a destructor may use (and so register) another shared instance.
    for (auto reset = pending.rbegin(); reset != pending.rend(); ++reset) {
        (*reset)();
    }
}
