/*
 * Keeps the log-out count in a SharedInstance of LogOuts, so every manager object adds to the same
 * count.
 */
#include "platform/identity/SocialLoginManager.h"

#include "platform/foundation/SharedInstance.h"

namespace {

struct LogOuts {
    int count = 0;
};

int& logOuts() {
    return SharedInstance<LogOuts>::get()->count;
}

}  // namespace

void SocialLoginManager::logOut() {
    ++logOuts();
}

int SocialLoginManager::logOutCount() {
    return logOuts();
}

void SocialLoginManager::resetLogOutCount() {
    // Resets the shared LogOuts rather than only its count field.
    SharedInstance<LogOuts>::reset();
}
