#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSUUID.h"

// The device the app runs on: its texts and idiom come from the installed DeviceProfile at the
// time of each call; the vendor identifier is made once per installation and kept in the data
// folder.
class UIDevice {
  public:
    static std::shared_ptr<UIDevice> currentDevice();
    // Drops the shared device; the next currentDevice() reads the kept identifier again.
    static void resetCurrentDevice();

    UIUserInterfaceIdiom userInterfaceIdiom() const;
    std::string model() const;
    std::string name() const;
    std::string systemName() const;
    std::string systemVersion() const;
    // Made at random on first use, then the same on every launch.
    NSUUID identifierForVendor();

  private:
    std::optional<NSUUID> identifierForVendor_;
};

inline UIUserInterfaceIdiom UI_USER_INTERFACE_IDIOM() {
    return UIDevice::currentDevice()->userInterfaceIdiom();
}
