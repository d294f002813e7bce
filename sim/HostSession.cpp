/*
 * Resolves screenshot names against the chosen folder and forwards the run-ahead calls, which do
 * nothing without --clock fast.
 */
#include "sim/HostSession.h"

namespace lumora::sim {

std::filesystem::path HostSession::screenshotPath(const std::string& name) const {
    const std::filesystem::path path = name;
    // With the default folder, "a.png" becomes "./a.png"; an absolute name is kept as given.
    return path.is_absolute() ? path : options.screenshotsFolder / path;
}

void HostSession::runAheadUntil(double limit) const {
    if (fastClock) {
        fastClock->runAheadUntil(limit);
    }
}

void HostSession::stopRunningAhead() const {
    if (fastClock) {
        fastClock->stopRunningAhead();
    }
}

}  // namespace lumora::sim
