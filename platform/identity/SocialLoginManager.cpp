#include "platform/identity/SocialLoginManager.h"

namespace {

int& logOuts() {
    static int count = 0;
    return count;
}

}  // namespace

void SocialLoginManager::logOut() {
    ++logOuts();
}

int SocialLoginManager::logOutCount() {
    return logOuts();
}

void SocialLoginManager::resetLogOutCount() {
    logOuts() = 0;
}
