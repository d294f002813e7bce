/*
 * Checks the simulated device that UIDevice and UIScreen report, and the vendor identifier that
 * UIDevice keeps on disk. The fixture's helpers drop the shared device with resetCurrentDevice, so
 * the next currentDevice call behaves like a fresh launch and reads the kept identifier again.
 * Deleting the kept file as well behaves like a new installation. DeviceProfile::install changes
 * what device and screen objects that were already obtained answer, so some tests fetch those
 * objects before installing a profile.
 */
#include "platform/foundation/UIDevice.h"

#include <gmock/gmock.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/UIScreen.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

namespace {

using namespace lumora::test;

class UIDeviceTest : public testing::Test {
  protected:
    static fs::path vendorFile() { return DataFolder::root() / "identifierForVendor"; }

    // Resetting first makes the next currentDevice build a new device, so the identifier it
    // returns has to come from what was kept on disk rather than from the device already in
    // memory.
    static std::string vendorIdentifierAfterRelaunch() {
        UIDevice::resetCurrentDevice();
        return UIDevice::currentDevice()->identifierForVendor().UUIDString();
    }

    static void forgetVendorIdentifier() {
        UIDevice::resetCurrentDevice();
        fs::remove_all(vendorFile());
    }
};

// Uppercase hex in 8-4-4-4-12 groups, with 4 as the version digit and 8, 9, A or B as the variant
// nibble, which is the shape of a random UUID.
constexpr const char* kUUIDPattern =
    "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}";

}  // namespace

TEST_F(UIDeviceTest, DefaultIsARetinaPhone) {
    auto device = UIDevice::currentDevice();
    EXPECT_EQ(device->userInterfaceIdiom(), UIUserInterfaceIdiom::Phone);
    EXPECT_EQ(device->model(), "iPhone");
    EXPECT_EQ(device->systemName(), "iOS");
    EXPECT_EQ(device->systemVersion(), "9.3.0");
    EXPECT_EQ(UIScreen::mainScreen()->bounds(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(UIScreen::mainScreen()->scale(), 2);
}

// The device and screen are taken before each install, so the expectations show that both read the
// installed profile on every call.
TEST_F(UIDeviceTest, InstalledProfileIsWhatDeviceAndScreenAnswerAtOnce) {
    auto device = UIDevice::currentDevice();
    auto screen = UIScreen::mainScreen();
    DeviceProfile::install(DeviceProfile::pad());
    EXPECT_EQ(device->userInterfaceIdiom(), UIUserInterfaceIdiom::Pad);
    EXPECT_EQ(UI_USER_INTERFACE_IDIOM(), UIUserInterfaceIdiom::Pad);
    EXPECT_EQ(device->model(), "iPad");
    EXPECT_EQ(screen->bounds(), CGRectMake(0, 0, 768, 1024));
    EXPECT_EQ(screen->scale(), 2);

    // Only size, scale and version are changed from the phone profile, and current() then compares
    // equal to the whole changed profile.
    DeviceProfile small = DeviceProfile::phone();
    small.screenSize = {320, 480};
    small.screenScale = 1;
    small.systemVersion = "8.4.1";
    DeviceProfile::install(small);
    EXPECT_EQ(DeviceProfile::current(), small);
    EXPECT_EQ(UI_USER_INTERFACE_IDIOM(), UIUserInterfaceIdiom::Phone);
    EXPECT_EQ(device->systemVersion(), "8.4.1");
    EXPECT_EQ(screen->bounds().size, CGSizeMake(320, 480));
    EXPECT_EQ(screen->scale(), 1);
}

TEST_F(UIDeviceTest, VendorIdentifierIsARandomUUIDKeptAcrossLaunches) {
    const std::string identifier = UIDevice::currentDevice()->identifierForVendor().UUIDString();
    EXPECT_THAT(identifier, MatchesRegex(kUUIDPattern));
    EXPECT_EQ(UIDevice::currentDevice()->identifierForVendor().UUIDString(), identifier);
    EXPECT_THAT(AtomicFile::read(vendorFile()), testing::Optional(identifier));
    EXPECT_EQ(vendorIdentifierAfterRelaunch(), identifier);

    // A new installation (no kept identifier) gets a new one.
    forgetVendorIdentifier();
    // The file was deleted, so the relaunch has to make a fresh random identifier, which differs
    // from the old one.
    EXPECT_THAT(vendorIdentifierAfterRelaunch(), Not(identifier));
}

TEST_F(UIDeviceTest, DamagedKeptVendorIdentifierIsReplacedAndLogged) {
    // The kept file holds text that is no UUID, so the relaunch must replace it and log the
    // problem. The second relaunch checks that the replacement was kept.
    writeText(vendorFile(), "not-a-uuid");
    LogCapture log;
    const std::string identifier = vendorIdentifierAfterRelaunch();
    EXPECT_THAT(identifier, MatchesRegex(kUUIDPattern));
    EXPECT_THAT(log.text(), HasSubstr("is no UUID"));
    EXPECT_EQ(vendorIdentifierAfterRelaunch(), identifier);
}
