#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Keychain.h"

// The keychain items of one service (and access group), by key (the item's account), each
// stored with the store's accessibility. A store holds no items itself: every call reads or
// writes the shared keychain, so any number of stores may serve the same service.
class KeychainStore {
  public:
    KeychainStore(std::string service, std::optional<std::string> accessGroup,
                  KeychainAccessibility accessibility = KeychainAccessibility::WhenUnlocked);

    const std::string& service() const { return service_; }
    const std::optional<std::string>& accessGroup() const { return accessGroup_; }
    KeychainAccessibility accessibility() const { return accessibility_; }

    std::optional<std::string> stringForKey(const std::string& key) const;
    // Adds the item or replaces its value (and accessibility); false when it could not be kept.
    [[nodiscard]] bool setString(const std::string& value, const std::string& key);
    // True once there is no such item, also when there was none; false when it could not be
    // removed.
    [[nodiscard]] bool removeItemForKey(const std::string& key);

  private:
    std::string service_;
    std::optional<std::string> accessGroup_;
    KeychainAccessibility accessibility_;

    KeychainItemKey _itemKey(const std::string& key) const;
};
