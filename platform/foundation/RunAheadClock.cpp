/*
 * Adds a growing offset to the wall clock.
 */
#include "platform/foundation/RunAheadClock.h"

#include <algorithm>

double RunAheadClock::now() const {
    return wall_.now() + ahead_.load();
}

bool RunAheadClock::moveAheadInsteadOfWaiting(std::optional<double> nextFireDate) {
    const double target = std::min(nextFireDate.value_or(limit_), limit_);
    const double wall = wall_.now();
    // Never jumps backwards: `ahead_` only grows.
    if (target <= wall + ahead_.load()) {
        return false;
    }
    ahead_.store(target - wall);
    return true;
}
