#include "platform/foundation/DeviceProfile.h"

namespace {

DeviceProfile& installedProfile() {
    static DeviceProfile profile = DeviceProfile::phone();
    return profile;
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
