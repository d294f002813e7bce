/*
 * Maps a string key to a keychain item key under the store's service and access group. Keychain
 * statuses become booleans, and each failure is logged with its number.
 */
#include "platform/foundation/KeychainStore.h"

#include "platform/foundation/Log.h"

KeychainStore::KeychainStore(std::string service, std::optional<std::string> accessGroup,
                             KeychainAccessibility accessibility)
    : service_(std::move(service)),
      accessGroup_(std::move(accessGroup)),
      accessibility_(accessibility) {}

KeychainItemKey KeychainStore::_itemKey(const std::string& key) const {
    // A store with no access group and one with "" address the same items.
    return {service_, key, accessGroup_.value_or("")};
}

std::optional<std::string> KeychainStore::stringForKey(const std::string& key) const {
    // Reads the shared keychain on each call, so a value set through another store of the same
    // service is seen at once.
    auto item = Keychain::shared()->find(_itemKey(key));
    if (!item) {
        return std::nullopt;
    }
    return std::move(item->data);
}

bool KeychainStore::setString(const std::string& value, const std::string& key) {
    auto keychain = Keychain::shared();
    const auto itemKey = _itemKey(key);
    const KeychainItem item{value, accessibility_};
    // Update is tried first and add only on ItemNotFound, so one call both creates and overwrites.
    auto status = keychain->update(itemKey, item);
    if (status == KeychainStatus::ItemNotFound) {
        status = keychain->add(itemKey, item);
    }
    if (status != KeychainStatus::Success) {
        LOG_ERROR("Cannot store the keychain item {} of {}: status {}", key, service_,
                  static_cast<int>(status));
    }
    return status == KeychainStatus::Success;
}

bool KeychainStore::removeItemForKey(const std::string& key) {
    const auto status = Keychain::shared()->remove(_itemKey(key));
    // ItemNotFound counts as removed, so removing twice succeeds.
    if (status != KeychainStatus::Success && status != KeychainStatus::ItemNotFound) {
        LOG_ERROR("Cannot remove the keychain item {} of {}: status {}", key, service_,
                  static_cast<int>(status));
        return false;
    }
    return true;
}
