#pragma once

#include "platform/foundation/DeviceProfile.h"

// Installs a device for the life of the scope, then the default phone again.
class DeviceProfileScope {
  public:
    explicit DeviceProfileScope(const DeviceProfile& profile) { DeviceProfile::install(profile); }
    ~DeviceProfileScope() { DeviceProfile::install(DeviceProfile::phone()); }
    DeviceProfileScope(const DeviceProfileScope&) = delete;
    DeviceProfileScope& operator=(const DeviceProfileScope&) = delete;
};
