/*
 * Keeps the retry wait, doubling it at each failure and restoring the first wait after enough
 * progress.
 */
#include "app/Controllers/Player/QVPlayerRetryBackOff.h"

#include <algorithm>

double QVPlayerRetryBackOff::delayAfterFailureAt(double position) {
    failedAt_ = position;
    const double delay = delay_;
    // Successive failures wait 1, 2, 4, 8, 16, then 30 s.
    delay_ = std::min(delay * 2, kLongestDelay);
    return delay;
}

void QVPlayerRetryBackOff::progressTo(double position) {
    if (position >= failedAt_ + kResetProgress) {
        reset();
    }
}

void QVPlayerRetryBackOff::reset() {
    delay_ = kFirstDelay;
}
