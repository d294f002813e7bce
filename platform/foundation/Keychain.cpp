/*
 * Loads every item once from the JSON file into an ordered map. After each add, update or remove
 * it rewrites the whole file, and when the write fails it puts the map back as it was. The file
 * holds one "items" array whose entries carry the key fields, an accessibility name and Base64
 * data. Loading skips any entry it cannot read and then sets the file aside.
 */
#include "platform/foundation/Keychain.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/foundation/Base64.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/SharedInstance.h"

namespace {

constexpr mode_t kKeychainFileMode = 0600;

// One table for both directions: _save writes these names and _load accepts only them.
constexpr std::array<std::pair<KeychainAccessibility, const char*>, 4> kAccessibilityNames{{
    {KeychainAccessibility::WhenUnlocked, "whenUnlocked"},
    {KeychainAccessibility::WhenUnlockedThisDeviceOnly, "whenUnlockedThisDeviceOnly"},
    {KeychainAccessibility::AfterFirstUnlock, "afterFirstUnlock"},
    {KeychainAccessibility::AfterFirstUnlockThisDeviceOnly, "afterFirstUnlockThisDeviceOnly"},
}};

const char* nameOf(KeychainAccessibility accessibility) {
    for (const auto& [value, name] : kAccessibilityNames) {
        if (value == accessibility) {
            return name;
        }
    }
    // No listed value reaches this; any other value falls back to the first name.
    return kAccessibilityNames[0].second;
}

std::optional<KeychainAccessibility> accessibilityNamed(const std::string& text) {
    for (const auto& [value, name] : kAccessibilityNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<Keychain> Keychain::shared() {
    return SharedInstance<Keychain>::get(
        [] { return std::make_shared<Keychain>(DataFolder::root() / "keychain.json"); });
}

void Keychain::resetShared() {
    SharedInstance<Keychain>::reset();
}

// Loads only here, so changes made to the file afterwards are not read back until a new keychain
// is made.
Keychain::Keychain(std::filesystem::path file) : file_(std::move(file)) {
    _load();
}

KeychainStatus Keychain::add(const KeychainItemKey& key, const KeychainItem& item) {
    if (items_.contains(key)) {
        return KeychainStatus::DuplicateItem;
    }
    // The map changes first because _save writes from it; on failure the item comes out again so
    // memory matches the file.
    items_.emplace(key, item);
    if (!_save()) {
        items_.erase(key);
        return KeychainStatus::IOError;
    }
    return KeychainStatus::Success;
}

KeychainStatus Keychain::update(const KeychainItemKey& key, const KeychainItem& item) {
    const auto found = items_.find(key);
    if (found == items_.end()) {
        return KeychainStatus::ItemNotFound;
    }
    // The old item is kept by value so it can go back if the write fails.
    KeychainItem previous = std::exchange(found->second, item);
    if (!_save()) {
        found->second = std::move(previous);
        return KeychainStatus::IOError;
    }
    return KeychainStatus::Success;
}

KeychainStatus Keychain::remove(const KeychainItemKey& key) {
    // extract keeps the node, so a failed write puts the same entry back without copying.
    auto node = items_.extract(key);
    if (node.empty()) {
        return KeychainStatus::ItemNotFound;
    }
    if (!_save()) {
        items_.insert(std::move(node));
        return KeychainStatus::IOError;
    }
    return KeychainStatus::Success;
}

std::optional<KeychainItem> Keychain::find(const KeychainItemKey& key) const {
    const auto found = items_.find(key);
    if (found == items_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void Keychain::_load() {
    const auto stored = JsonFile::readObject(file_);
    const auto items = stored.find("items");
    // A file with no "items" key, such as a missing one, loads nothing and is left alone.
    if (items == stored.end()) {
        return;
    }
    if (!items->is_array()) {
        JsonFile::setAside(file_, "has no list of keychain items");
        return;
    }
    bool malformed = false;
    for (const auto& entry : *items) {
        // Answers nothing for a non-object entry or a missing or non-string field, so the one
        // check below covers every shape fault.
        const auto text = [&entry](const char* field) -> std::optional<std::string> {
            if (!entry.is_object()) {
                return std::nullopt;
            }
            const auto found = entry.find(field);
            if (found == entry.end() || !found->is_string()) {
                return std::nullopt;
            }
            return found->get<std::string>();
        };
        const auto service = text("service");
        const auto account = text("account");
        const auto accessGroup = text("accessGroup");
        // A missing accessibility field is refused like an unknown name.
        const auto accessibility = accessibilityNamed(text("accessibility").value_or(""));
        // Item data are bytes, not necessarily text, so the file keeps them in Base64.
        const auto encoded = text("data");
        const auto data = encoded ? Base64::decode(*encoded) : std::nullopt;
        if (!service || !account || !accessGroup || !accessibility || !data) {
            malformed = true;
            continue;
        }
        // operator[] lets a later entry with the same key replace an earlier one.
        items_[{*service, *account, *accessGroup}] = {*data, *accessibility};
    }
    // Setting aside renames the file, so until the next change is saved, a new load finds no file
    // and reads as empty.
    if (malformed) {
        // The items that could be read are kept; the next change writes only them.
        JsonFile::setAside(file_, "holds malformed keychain items");
    }
}

bool Keychain::_save() const {
    auto items = nlohmann::json::array();
    for (const auto& [key, item] : items_) {
        items.push_back({{"service", key.service},
                         {"account", key.account},
                         {"accessGroup", key.accessGroup},
                         {"accessibility", nameOf(item.accessibility)},
                         {"data", Base64::encode(item.data)}});
    }
    // Items are written in key order: service, then account, then access group.
    return JsonFile::writeObject(file_, {{"items", std::move(items)}}, kKeychainFileMode);
}
