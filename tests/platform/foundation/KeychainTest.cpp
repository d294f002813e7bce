/*
 * Tests a keychain that keeps its items in keychain.json under the data folder. Each change is
 * written there and read back by a fresh shared instance. A failed write leaves the items as they
 * were, and an unreadable file is logged and copied aside with a .corrupt suffix. KeychainStore
 * reads and writes strings through the same shared keychain.
 */
#include "platform/foundation/Keychain.h"

#include <gmock/gmock.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/KeychainStore.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Optional;

namespace {

using namespace lumora::test;

// Item key made of service, account and access group, in that order; most tests store under it.
const KeychainItemKey kUserId{"QVSharedUserService", "user-id", "group.shared"};

class KeychainTest : public testing::Test {
  protected:
    static fs::path file() { return DataFolder::root() / "keychain.json"; }

    // Drops the shared keychain so the next shared() builds another, which can only know what was
    // written to the file. Finding an item through it proves the change reached disk.
    static std::shared_ptr<Keychain> relaunched() {
        Keychain::resetShared();
        return Keychain::shared();
    }
};

}  // namespace

TEST_F(KeychainTest, AddReplaceReadAndDeleteLastAcrossRelaunches) {
    const KeychainItem first{"user-1", KeychainAccessibility::WhenUnlocked};
    // The two items also differ in accessibility, so reading second back shows that accessibility
    // is stored as well as the data.
    const KeychainItem second{"user-2", KeychainAccessibility::AfterFirstUnlockThisDeviceOnly};

    EXPECT_EQ(Keychain::shared()->find(kUserId), std::nullopt);
    EXPECT_EQ(Keychain::shared()->add(kUserId, first), KeychainStatus::Success);
    EXPECT_THAT(relaunched()->find(kUserId), Optional(first));

    EXPECT_EQ(Keychain::shared()->update(kUserId, second), KeychainStatus::Success);
    EXPECT_THAT(relaunched()->find(kUserId), Optional(second));

    EXPECT_EQ(Keychain::shared()->remove(kUserId), KeychainStatus::Success);
    EXPECT_EQ(relaunched()->find(kUserId), std::nullopt);
}

// update and remove of a missing item answer ItemNotFound without creating it. A second add
// answers DuplicateItem and leaves the first value in place.
TEST_F(KeychainTest, AnswersThePlatformStatusForATakenOrMissingItem) {
    auto keychain = Keychain::shared();
    const KeychainItem item{"user-1"};
    EXPECT_EQ(keychain->update(kUserId, item), KeychainStatus::ItemNotFound);
    EXPECT_EQ(keychain->remove(kUserId), KeychainStatus::ItemNotFound);
    EXPECT_EQ(keychain->add(kUserId, item), KeychainStatus::Success);
    EXPECT_EQ(keychain->add(kUserId, {"user-2"}), KeychainStatus::DuplicateItem);
    EXPECT_THAT(keychain->find(kUserId), Optional(item));
}

TEST_F(KeychainTest, ItemsDifferByServiceAccountAndAccessGroup) {
    // Each key after the first differs from kUserId in one part only, the last by an empty access
    // group. Each holds its own index, so any mix-up shows.
    const KeychainItemKey keys[] = {
        kUserId,
        {"OtherService", "user-id", "group.shared"},
        {"QVSharedUserService", "other-account", "group.shared"},
        {"QVSharedUserService", "user-id", ""},
    };
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        ASSERT_EQ(Keychain::shared()->add(keys[i], {std::to_string(i)}), KeychainStatus::Success);
    }
    auto keychain = relaunched();
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_THAT(keychain->find(keys[i]), Optional(KeychainItem{std::to_string(i)}));
    }
}

TEST_F(KeychainTest, FileIsPrivateAndKeepsAnyBytes) {
    // All 256 byte values, NUL included, must survive the trip through the JSON file.
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    ASSERT_EQ(Keychain::shared()->add(kUserId, {bytes}), KeychainStatus::Success);
    // 0600 lets only the owner read and write the file.
    EXPECT_EQ(fileMode(file()), 0600);
    EXPECT_THAT(relaunched()->find(kUserId), Optional(KeychainItem{bytes}));
}

TEST_F(KeychainTest, UnusableFileIsLoggedKeptAsideAndReadsOnlyGoodItems) {
    const std::string good =
        R"({"service": "s", "account": "good", "accessGroup": "", "data": "b2s=",
            "accessibility": "whenUnlocked"})";
    // The first two cases spoil the whole file, so no item is read. The last two spoil one item,
    // placed after or before the good one, and only that item is dropped.
    const struct {
        const char* name;
        std::string contents;
        const char* logged;
        std::optional<KeychainItem> goodItem;
    } cases[] = {
        {"not JSON", "{\"items\": [", "holds no JSON object", std::nullopt},
        {"items not a list", R"({"items": {}})", "has no list of keychain items", std::nullopt},
        {"data not Base64",
         R"({"items": [)" + good + R"(, {"service": "s", "account": "bad", "accessGroup": "",
             "data": "!!", "accessibility": "whenUnlocked"}]})",
         "holds malformed keychain items", KeychainItem{"ok"}},
        {"unknown accessibility",
         R"({"items": [{"service": "s", "account": "bad", "accessGroup": "", "data": "",
             "accessibility": "sometimes"}, )" +
             good + "]}",
         "holds malformed keychain items", KeychainItem{"ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(file(), c.contents);
        LogCapture log;
        auto keychain = relaunched();
        EXPECT_EQ(keychain->find({"s", "bad", ""}), std::nullopt);
        EXPECT_EQ(keychain->find({"s", "good", ""}), c.goodItem);
        EXPECT_THAT(log.text(), HasSubstr(c.logged));
        // The unusable contents are kept byte for byte beside the file.
        EXPECT_THAT(AtomicFile::read(file().string() + ".corrupt"), Optional(c.contents));

        // The next change must still be written, and a relaunch must find it along with any good
        // item that was read.
        EXPECT_EQ(keychain->add(kUserId, {"user-1"}), KeychainStatus::Success);
        auto again = relaunched();
        EXPECT_THAT(again->find(kUserId), Optional(KeychainItem{"user-1"}));
        EXPECT_EQ(again->find({"s", "good", ""}), c.goodItem);
        fs::remove(file());
    }
}

TEST_F(KeychainTest, AChangeThatCannotBeWrittenIsUndone) {
    auto keychain = Keychain::shared();
    ASSERT_EQ(keychain->add(kUserId, {"user-1"}), KeychainStatus::Success);
    fs::remove(file());
    fs::create_directory(file());  // the file's place is taken, so writes fail
    const KeychainItemKey other{"QVSharedUserService", "other", ""};

    // Each change answers IOError and is undone in memory: other never appears, and kUserId keeps
    // user-1 despite the update and the remove.
    EXPECT_EQ(keychain->add(other, {"x"}), KeychainStatus::IOError);
    EXPECT_EQ(keychain->update(kUserId, {"user-2"}), KeychainStatus::IOError);
    EXPECT_EQ(keychain->remove(kUserId), KeychainStatus::IOError);

    EXPECT_EQ(keychain->find(other), std::nullopt);
    EXPECT_THAT(keychain->find(kUserId), Optional(KeychainItem{"user-1"}));
}

TEST_F(KeychainTest, StoreAddsReplacesAndRemovesThroughTheSharedKeychain) {
    KeychainStore store("QVSharedUserService", "group.shared");
    EXPECT_EQ(store.stringForKey("user-id"), std::nullopt);
    EXPECT_TRUE(store.setString("user-1", "user-id"));
    // Setting a key that already holds a value replaces it and still answers true.
    EXPECT_TRUE(store.setString("user-2", "user-id"));

    Keychain::resetShared();
    const KeychainStore another("QVSharedUserService", "group.shared");
    EXPECT_THAT(another.stringForKey("user-id"), Optional(std::string("user-2")));
    // KeychainStore writes its items with WhenUnlocked accessibility.
    EXPECT_THAT(Keychain::shared()->find(kUserId),
                Optional(KeychainItem{"user-2", KeychainAccessibility::WhenUnlocked}));
    // A store with no access group does not find the item kept under group.shared.
    EXPECT_EQ(KeychainStore("QVSharedUserService", std::nullopt).stringForKey("user-id"),
              std::nullopt);

    EXPECT_TRUE(store.removeItemForKey("user-id"));
    EXPECT_EQ(another.stringForKey("user-id"), std::nullopt);
    // Removing a key that is already gone still answers true, unlike Keychain::remove.
    EXPECT_TRUE(store.removeItemForKey("user-id"));
}

TEST_F(KeychainTest, StoreReportsAFailedWrite) {
    KeychainStore store("QVSharedUserService", "group.shared");
    ASSERT_TRUE(store.setString("user-1", "user-id"));
    fs::remove(file());
    fs::create_directory(file());

    // A failed write answers false, and the old value stays readable.
    EXPECT_FALSE(store.setString("user-2", "user-id"));
    EXPECT_FALSE(store.removeItemForKey("user-id"));
    EXPECT_THAT(store.stringForKey("user-id"), Optional(std::string("user-1")));
}
