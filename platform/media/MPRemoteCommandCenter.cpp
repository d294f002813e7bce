/*
 * Keeps each remote command's weakly held targets and runs them; expired targets are dropped
 * before a trigger runs.
 */
#include "platform/media/MPRemoteCommandCenter.h"

#include <algorithm>

#include "platform/foundation/SharedInstance.h"

// Matches the address taken in addTarget, so every action added for one object goes at once.
void MPRemoteCommand::removeTarget(const void* target) {
    std::erase_if(targets_, [target](const Target& entry) { return entry.identity == target; });
}

// Counts only live targets and leaves expired ones in place.
std::size_t MPRemoteCommand::targetCount() const {
    return static_cast<std::size_t>(
        std::count_if(targets_.begin(), targets_.end(),
                      [](const Target& entry) { return !entry.alive.expired(); }));
}

void MPRemoteCommand::_dropGone() {
    std::erase_if(targets_, [](const Target& entry) { return entry.alive.expired(); });
}

bool MPRemoteCommand::trigger() {
    _dropGone();
    // A disabled command, or one whose targets have all gone, runs nothing and answers false.
    if (!enabled || targets_.empty()) {
        return false;
    }
    // Actions may add or remove targets: run a copy.
    const auto targets = targets_;
    for (const auto& entry : targets) {
        entry.action();
    }
    return true;
}

MPRemoteCommandCenter& MPRemoteCommandCenter::sharedCommandCenter() {
    return *SharedInstance<MPRemoteCommandCenter>::get();
}
