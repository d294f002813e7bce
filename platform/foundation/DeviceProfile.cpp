#include "platform/foundation/DeviceProfile.h"

#include "platform/foundation/SharedInstance.h"

namespace {

// A test that installs a pad gets the phone back at the next reset.
DeviceProfile& installedProfile() {
    return *SharedInstance<DeviceProfile>::get(
        [] { return std::make_shared<DeviceProfile>(DeviceProfile::phone()); });
}

}  // namespace

DeviceProfile DeviceProfile::phone() {
    return {};
}

DeviceProfile DeviceProfile::pad() {
    DeviceProfile profile;
    profile.idiom = UIUserInterfaceIdiom::Pad;
    profile.model = "iPad";
    profile.name = "Lumora Tablet";
    profile.screenSize = {768, 1024};
    return profile;
}

const DeviceProfile& DeviceProfile::current() {
    return installedProfile();
}

void DeviceProfile::install(const DeviceProfile& profile) {
    installedProfile() = profile;
}
