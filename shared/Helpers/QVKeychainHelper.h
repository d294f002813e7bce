#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KeychainStore.h"

// The signed-in user's identifier, kept in a keychain item that the broadcaster's other apps
// share: service "QVSharedUserService", account "user-id", readable only while the device is
// unlocked. Every call reads or writes the keychain afresh.
class QVKeychainHelper {
  public:
    // The shared keychain access group: the LUMORA_KEYCHAIN_ACCESS_GROUP setting (environment),
    // "group.lumora.shared" when it is not set or empty.
    static std::string accessGroup();

    // A new store for the shared user service on every call.
    static KeychainStore sharedUserServiceStore();

    static std::optional<std::string> sharedUserId();
    // Adds the item or replaces its value.
    static bool setSharedUserId(const std::string& userId);
    // Deletes the item; YES also when there was none.
    static bool clearSharedUserId();
};
