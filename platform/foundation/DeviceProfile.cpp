/*
 * Builds the two preset profiles, keeps the installed one shared, and turns a profile between
 * orientations by swapping the screen's sides and setting turnedOver.
 */
#include "platform/foundation/DeviceProfile.h"

#include <utility>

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

UIInterfaceOrientation DeviceProfile::interfaceOrientation() const {
    // A square screen counts as portrait. Example: the pad turned to landscape left is 1024 x 768
    // with turnedOver set, so it answers LandscapeLeft.
    if (screenSize.width > screenSize.height) {
        return turnedOver ? UIInterfaceOrientation::LandscapeLeft
                          : UIInterfaceOrientation::LandscapeRight;
    }
    return turnedOver ? UIInterfaceOrientation::PortraitUpsideDown
                      : UIInterfaceOrientation::Portrait;
}

DeviceProfile DeviceProfile::turnedTo(UIInterfaceOrientation orientation) const {
    // Unknown keeps the profile whole, turnedOver included.
    if (orientation == UIInterfaceOrientation::Unknown) {
        return *this;
    }
    DeviceProfile turned = *this;
    const bool landscape = UIInterfaceOrientationIsLandscape(orientation);
    // Swaps only when the shape changes: the phone (375 x 667) turned to LandscapeRight becomes
    // 667 x 375, while PortraitUpsideDown keeps 375 x 667 and only sets turnedOver.
    if (landscape != (screenSize.width > screenSize.height)) {
        std::swap(turned.screenSize.width, turned.screenSize.height);
    }
    turned.turnedOver = orientation == UIInterfaceOrientation::PortraitUpsideDown ||
                        orientation == UIInterfaceOrientation::LandscapeLeft;
    return turned;
}

const DeviceProfile& DeviceProfile::current() {
    return installedProfile();
}

void DeviceProfile::install(const DeviceProfile& profile) {
    // Assigns into the shared object in place, so references taken from current() see the new
    // profile.
    installedProfile() = profile;
}
