#pragma once

#include <string>

#include "platform/foundation/DeviceProfile.h"
#include "tests/support/DeviceProfileScope.h"

// The devices the style sheet tells apart: a phone of each screen-size bucket and a tablet.
inline DeviceProfile phoneOfWidth(CGFloat width, CGFloat height) {
    DeviceProfile profile = DeviceProfile::phone();
    profile.screenSize = {width, height};
    return profile;
}

inline DeviceProfile smallPhone() {
    return phoneOfWidth(320, 568);
}

inline DeviceProfile regularPhone() {
    return phoneOfWidth(375, 667);
}

inline DeviceProfile largePhone() {
    return phoneOfWidth(414, 736);
}

// Portrait, 768 points wide.
inline DeviceProfile tablet() {
    return DeviceProfile::pad();
}

// A large tablet turned to landscape: 1366 points wide.
inline DeviceProfile largeTabletInLandscape() {
    DeviceProfile profile = DeviceProfile::pad();
    profile.screenSize = {1366, 1024};
    return profile;
}
