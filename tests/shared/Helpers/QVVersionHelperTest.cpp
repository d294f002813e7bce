/*
 * Checks QVVersionHelper, which reads build and version details from the main bundle and device
 * details from the installed DeviceProfile. The fixture replaces the main bundle in one of two
 * ways. It either writes an Info.json into a data folder and points the resources-folder
 * environment setting at it, or keeps the bundle path with a different build text. TearDown
 * restores the phone profile, unsets the setting and resets the bundle, so each test starts from
 * the default bundle and device. The cases cover the build number, the out-of-date check, the
 * short version text, platform and device names, and system versions.
 */
#include "shared/Helpers/QVVersionHelper.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/DataFolder.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSBundle.h"

namespace {

namespace fs = std::filesystem;

class QVVersionHelperTest : public testing::Test {
  protected:
    void TearDown() override {
        DeviceProfile::install(DeviceProfile::phone());
        unsetenv("LUMORA_RESOURCES_DIR");
        NSBundle::resetMainBundle();
    }

    // Makes the main bundle a folder whose Info values are `info`.
    void useBundleWithInfo(const std::string& info) {
        const fs::path folder = DataFolder::root() / "TestBundle";
        fs::create_directories(folder);
        std::ofstream(folder / "Info.json") << info;
        // The setting must be in place before resetMainBundle so that the reloaded bundle reads
        // this folder.
        setenv("LUMORA_RESOURCES_DIR", folder.c_str(), 1);
        NSBundle::resetMainBundle();
    }

    // Makes the main bundle the app's resources as a build numbered `buildNumber` has them.
    static void useBuild(const std::string& buildNumber) {
        // Keeps the current bundle's path and replaces only the build text.
        NSBundle::setMainBundle(
            std::make_shared<NSBundle>(NSBundle::mainBundle()->bundlePath(), buildNumber));
    }
};

TEST_F(QVVersionHelperTest, TheBuildGivesABuildNumber) {
    // The bundle the tests run with carries a positive build number.
    EXPECT_GT(QVVersionHelper::currentBuildNumber(), 0);
}

TEST_F(QVVersionHelperTest, TheBuildNumberIsTheLeadingIntegerOfTheBuildText) {
    // Only leading digits count, after spaces: "121.3" gives 121, while "b120" and "" give 0.
    const std::pair<const char*, long> cases[] = {
        {"120", 120}, {"120b", 120}, {"121.3", 121}, {" 7", 7}, {"b120", 0}, {"", 0},
    };
    for (const auto& [text, expected] : cases) {
        useBuild(text);
        EXPECT_EQ(QVVersionHelper::currentBuildNumber(), expected) << '"' << text << '"';
    }
}

TEST_F(QVVersionHelperTest, Build120IsOutOfDateAgainst121Only) {
    for (const char* build : {"120", "120b"}) {
        useBuild(build);
        // A build is out of date only when the required number is greater than the current one. An
        // absent number is never out of date.
        EXPECT_FALSE(QVVersionHelper::isBuildOutOfDateComparedToBuildNumber(120)) << build;
        EXPECT_TRUE(QVVersionHelper::isBuildOutOfDateComparedToBuildNumber(121)) << build;
        EXPECT_FALSE(QVVersionHelper::isBuildOutOfDateComparedToBuildNumber(119)) << build;
        EXPECT_FALSE(QVVersionHelper::isBuildOutOfDateComparedToBuildNumber(std::nullopt)) << build;
    }
}

struct OutOfDateCase {
    const char* name;
    // Offset from the current build; no value for an absent number.
    std::optional<double> offset;
    bool outOfDate;
};

void PrintTo(const OutOfDateCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QVVersionHelperOutOfDateTest : public testing::TestWithParam<OutOfDateCase> {};

TEST_P(QVVersionHelperOutOfDateTest, ComparesIntegerValues) {
    const auto& testCase = GetParam();
    std::optional<double> required;
    if (testCase.offset) {
        // The requirement is the current build plus the offset, as a double. Current + 0.9
        // truncates to current, so it is not out of date. NaN is not out of date, +1e300 is, and
        // -1e300 is not.
        required = static_cast<double>(QVVersionHelper::currentBuildNumber()) + *testCase.offset;
    }
    EXPECT_EQ(QVVersionHelper::isBuildOutOfDateComparedToBuildNumber(required), testCase.outOfDate);
}

INSTANTIATE_TEST_SUITE_P(QVVersionHelper, QVVersionHelperOutOfDateTest,
                         testing::Values(OutOfDateCase{"SameBuild", 0.0, false},
                                         OutOfDateCase{"NextBuild", 1.0, true},
                                         OutOfDateCase{"EarlierBuild", -1.0, false},
                                         OutOfDateCase{"FractionBelowNextBuild", 0.9, false},
                                         OutOfDateCase{"Absent", std::nullopt, false},
                                         OutOfDateCase{"NotANumber", std::nan(""), false},
                                         OutOfDateCase{"Huge", 1e300, true},
                                         OutOfDateCase{"HugeNegative", -1e300, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QVVersionHelperTest, TheVersionNumberIsTheShortVersionText) {
    useBundleWithInfo(R"({"CFBundleShortVersionString": "2.3.4"})");
    EXPECT_EQ(QVVersionHelper::currentVersionNumber(), "2.3.4");
}

TEST_F(QVVersionHelperTest, ABundleWithoutAVersionTextHasNoVersionNumber) {
    useBundleWithInfo(R"({"CFBundleName": "Lumora"})");
    EXPECT_EQ(QVVersionHelper::currentVersionNumber(), std::nullopt);
    // A number where the version text belongs also gives no version.
    useBundleWithInfo(R"({"CFBundleShortVersionString": 2})");
    EXPECT_EQ(QVVersionHelper::currentVersionNumber(), std::nullopt);
}

TEST_F(QVVersionHelperTest, PlatformAndDeviceFollowTheInstalledDevice) {
    DeviceProfile::install(DeviceProfile::pad());
    EXPECT_EQ(QVVersionHelper::platformIdentifier(), "ipad");
    EXPECT_EQ(QVVersionHelper::deviceIdentifier(), "Apple iPad");

    DeviceProfile::install(DeviceProfile::phone());
    EXPECT_EQ(QVVersionHelper::platformIdentifier(), "iphone");
    EXPECT_EQ(QVVersionHelper::deviceIdentifier(), "Apple iPhone");

    // An unspecified idiom falls back to "iphone".
    DeviceProfile unspecified;
    unspecified.idiom = UIUserInterfaceIdiom::Unspecified;
    DeviceProfile::install(unspecified);
    EXPECT_EQ(QVVersionHelper::platformIdentifier(), "iphone");
}

struct SystemVersionCase {
    std::string systemVersion;
    std::string expected;
};

void PrintTo(const SystemVersionCase& testCase, std::ostream* out) {
    *out << "\"" << testCase.systemVersion << "\"";
}

class QVVersionHelperSystemTest : public testing::TestWithParam<SystemVersionCase> {
  protected:
    void TearDown() override { DeviceProfile::install(DeviceProfile::phone()); }
};

TEST_P(QVVersionHelperSystemTest, AlwaysWritesMajorMinorAndPatch) {
    DeviceProfile profile;
    // "iPhone OS" is reported as "iOS" in the results below.
    profile.systemName = "iPhone OS";
    profile.systemVersion = GetParam().systemVersion;
    DeviceProfile::install(profile);
    EXPECT_EQ(QVVersionHelper::operatingSystemVersion(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(QVVersionHelper, QVVersionHelperSystemTest,
                         testing::Values(SystemVersionCase{"9.3.0", "iOS 9.3.0"},
                                         SystemVersionCase{"9.3", "iOS 9.3.0"},
                                         SystemVersionCase{"10", "iOS 10.0.0"},
                                         SystemVersionCase{"10.2.1", "iOS 10.2.1"},
                                         SystemVersionCase{"11.0.3.4", "iOS 11.0.3"},
                                         SystemVersionCase{"", "iOS 0.0.0"}));

}  // namespace
