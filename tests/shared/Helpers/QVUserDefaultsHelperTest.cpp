/*
 * Checks QVUserDefaultsHelper's three boolean flags through one table. The table pairs each flag's
 * getter and setter with the defaults key it must store under. SetUp removes all three keys and
 * saves, then relaunch drops the standard defaults object so the next read reloads from storage,
 * as after a fresh install. The tests write through the setter, relaunch, and read through both
 * the getter and the raw key. They check that values persist, that an unwritten flag reads false,
 * and that writing one flag leaves the others alone.
 */
#include "shared/Helpers/QVUserDefaultsHelper.h"

#include <array>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/NSUserDefaults.h"

namespace {

// name is the gtest case name and key is the raw defaults key the helper must use.
struct Flag {
    const char* name;
    const char* key;
    bool (*get)();
    void (*set)(bool);
};

void PrintTo(const Flag& testCase, std::ostream* out) {
    *out << testCase.name;
}

const std::array<Flag, 3> kFlags = {{
    {"NotificationsAreEnabled", "QVNotificationsAreEnabledDefaultsKey",
     QVUserDefaultsHelper::notificationsAreEnabled,
     QVUserDefaultsHelper::setNotificationsAreEnabled},
    {"HasBeenAskedToEnableNotifications", "QVHasBeenAskedToEnableNotificationsDefaultsKey",
     QVUserDefaultsHelper::hasBeenAskedToEnableNotifications,
     QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications},
    {"IsFirstLaunchComplete", "kQVFirstTimeLaunchCompleteDefaultsKey",
     QVUserDefaultsHelper::isFirstLaunchComplete, QVUserDefaultsHelper::setIsFirstLaunchComplete},
}};

class QVUserDefaultsHelperTest : public testing::TestWithParam<Flag> {
  protected:
    // As after installation: none of the flags was ever written.
    void SetUp() override {
        auto defaults = NSUserDefaults::standardUserDefaults();
        for (const auto& flag : kFlags) {
            defaults->removeObjectForKey(flag.key);
        }
        // Saving the removals before relaunch keeps the reloaded defaults from seeing earlier
        // values.
        ASSERT_TRUE(defaults->synchronize());
        relaunch();
    }

    static void relaunch() { NSUserDefaults::resetStandardUserDefaults(); }
};

TEST_P(QVUserDefaultsHelperTest, AFreshInstallationReadsNo) {
    EXPECT_FALSE(GetParam().get());
}

TEST_P(QVUserDefaultsHelperTest, EachValueWrittenIsKeptAcrossLaunches) {
    const Flag& flag = GetParam();
    flag.set(true);
    relaunch();
    EXPECT_TRUE(flag.get());
    // Reading the table's key directly checks that the helper writes under exactly that key.
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(flag.key), true);

    flag.set(false);
    relaunch();
    EXPECT_FALSE(flag.get());
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(flag.key), false);
}

TEST_P(QVUserDefaultsHelperTest, EachFlagIsIndependentOfTheOthers) {
    GetParam().set(true);
    relaunch();
    for (const auto& other : kFlags) {
        // Only the flag just set reads true. Keys are compared as std::string because they are C
        // strings.
        EXPECT_EQ(other.get(), std::string(other.key) == GetParam().key) << other.name;
    }
}

INSTANTIATE_TEST_SUITE_P(QVUserDefaultsHelper, QVUserDefaultsHelperTest, testing::ValuesIn(kFlags),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
