/*
 * Checks QVKeychainHelper's shared user id against the platform Keychain: writing it, reading it
 * back, clearing it, and the access group the item is stored in. Each test starts and ends with
 * the access-group environment setting unset and the id cleared, so no stored item or setting
 * carries into the next test. SetUp asserts that clearing succeeds even when nothing is stored.
 * storedItem reads the Keychain directly, so tests can check what the helper actually wrote.
 */
#include "shared/Helpers/QVKeychainHelper.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Keychain.h"

namespace {

constexpr const char* kAccessGroupSetting = "LUMORA_KEYCHAIN_ACCESS_GROUP";

class QVKeychainHelperTest : public testing::Test {
  protected:
    void SetUp() override {
        unsetenv(kAccessGroupSetting);
        ASSERT_TRUE(QVKeychainHelper::clearSharedUserId());
    }
    void TearDown() override {
        unsetenv(kAccessGroupSetting);
        QVKeychainHelper::clearSharedUserId();
    }

    // Looks up the item the helper should have written in the given access group, without going
    // through the helper.
    static std::optional<KeychainItem> storedItem(const std::string& accessGroup) {
        return Keychain::shared()->find({"QVSharedUserService", "user-id", accessGroup});
    }
};

TEST_F(QVKeychainHelperTest, ReadsTheLastValueWrittenUntilCleared) {
    EXPECT_EQ(QVKeychainHelper::sharedUserId(), std::nullopt);
    ASSERT_TRUE(QVKeychainHelper::setSharedUserId("user-1"));
    EXPECT_EQ(QVKeychainHelper::sharedUserId(), "user-1");
    ASSERT_TRUE(QVKeychainHelper::setSharedUserId("user-2"));
    EXPECT_EQ(QVKeychainHelper::sharedUserId(), "user-2");

    ASSERT_TRUE(QVKeychainHelper::clearSharedUserId());
    EXPECT_EQ(QVKeychainHelper::sharedUserId(), std::nullopt);
    // Clearing again when nothing is stored still reports success.
    EXPECT_TRUE(QVKeychainHelper::clearSharedUserId());
}

TEST_F(QVKeychainHelperTest, TheItemIsSharedAndReadableOnlyWhileUnlocked) {
    ASSERT_TRUE(QVKeychainHelper::setSharedUserId("user-1"));
    // Resetting the shared Keychain before reading shows that the value outlives that instance.
    Keychain::resetShared();

    const auto item = storedItem("group.lumora.shared");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data, "user-1");
    EXPECT_EQ(item->accessibility, KeychainAccessibility::WhenUnlocked);
    EXPECT_EQ(QVKeychainHelper::sharedUserId(), "user-1");
}

TEST_F(QVKeychainHelperTest, TheAccessGroupIsASetting) {
    setenv(kAccessGroupSetting, "group.example.other", 1);
    EXPECT_EQ(QVKeychainHelper::sharedUserServiceStore().accessGroup(), "group.example.other");
    ASSERT_TRUE(QVKeychainHelper::setSharedUserId("user-1"));
    EXPECT_TRUE(storedItem("group.example.other"));
    EXPECT_FALSE(storedItem("group.lumora.shared"));
    ASSERT_TRUE(QVKeychainHelper::clearSharedUserId());

    // An empty setting counts as unset and falls back to the default group.
    setenv(kAccessGroupSetting, "", 1);
    EXPECT_EQ(QVKeychainHelper::sharedUserServiceStore().accessGroup(), "group.lumora.shared");
}

}  // namespace
