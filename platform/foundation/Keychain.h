#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

// Results of keychain calls, with the platform's numbers.
enum class KeychainStatus : int {
    Success = 0,
    IOError = -36,
    DuplicateItem = -25299,
    ItemNotFound = -25300,
};

// When an item may be read; the stand-in keeps it with the item (the device never locks here).
enum class KeychainAccessibility {
    WhenUnlocked,
    WhenUnlockedThisDeviceOnly,
    AfterFirstUnlock,
    AfterFirstUnlockThisDeviceOnly,
};

// A generic-password item is found by service, account and access group ("" for none).
struct KeychainItemKey {
    std::string service;
    std::string account;
    std::string accessGroup;

    auto operator<=>(const KeychainItemKey&) const = default;
};

struct KeychainItem {
    std::string data;
    KeychainAccessibility accessibility = KeychainAccessibility::WhenUnlocked;

    bool operator==(const KeychainItem&) const = default;
};

// The device's keychain of generic-password items, kept in a file of the data folder that only
// the user can read (mode 0600) and rewritten atomically on every change. A change that cannot
// be written is undone and answers IOError. A file that cannot be read or used reads as empty;
// one with malformed items keeps the others. Either is logged and the file is moved aside.
class Keychain {
  public:
    static std::shared_ptr<Keychain> shared();
    // Drops the shared keychain; the next shared() reads the file again, as a new launch would.
    static void resetShared();

    explicit Keychain(std::filesystem::path file);

    // DuplicateItem when the key is taken.
    [[nodiscard]] KeychainStatus add(const KeychainItemKey& key, const KeychainItem& item);
    // ItemNotFound when there is no such item.
    [[nodiscard]] KeychainStatus update(const KeychainItemKey& key, const KeychainItem& item);
    [[nodiscard]] KeychainStatus remove(const KeychainItemKey& key);
    std::optional<KeychainItem> find(const KeychainItemKey& key) const;

  private:
    std::filesystem::path file_;
    std::map<KeychainItemKey, KeychainItem> items_;

    void _load();
    bool _save() const;
};
