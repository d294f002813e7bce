/*
 * Reads, writes and deletes the shared user id through a KeychainStore built anew for each call.
 * The store uses the fixed service and the access group read from the environment at that moment,
 * so a change to the setting takes effect on the next call.
 */
#include "shared/Helpers/QVKeychainHelper.h"

#include <cstdlib>

namespace {

constexpr const char* kSharedUserService = "QVSharedUserService";
constexpr const char* kUserIdKey = "user-id";
constexpr const char* kAccessGroupSetting = "LUMORA_KEYCHAIN_ACCESS_GROUP";
constexpr const char* kDefaultAccessGroup = "group.lumora.shared";

}  // namespace

std::string QVKeychainHelper::accessGroup() {
    const char* setting = std::getenv(kAccessGroupSetting);
    // A set but empty setting counts as unset and falls back to the default group.
    return setting != nullptr && *setting != '\0' ? setting : kDefaultAccessGroup;
}

KeychainStore QVKeychainHelper::sharedUserServiceStore() {
    return KeychainStore(kSharedUserService, accessGroup(), KeychainAccessibility::WhenUnlocked);
}

std::optional<std::string> QVKeychainHelper::sharedUserId() {
    return sharedUserServiceStore().stringForKey(kUserIdKey);
}

bool QVKeychainHelper::setSharedUserId(const std::string& userId) {
    return sharedUserServiceStore().setString(userId, kUserIdKey);
}

bool QVKeychainHelper::clearSharedUserId() {
    return sharedUserServiceStore().removeItemForKey(kUserIdKey);
}
