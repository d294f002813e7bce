#pragma once

#include <string>

#include "platform/foundation/CGGeometry.h"
#include "platform/foundation/UIInterfaceOrientation.h"

enum class UIUserInterfaceIdiom {
    Unspecified = -1,
    Phone = 0,
    Pad = 1,
};

// The simulated device: what UIDevice and UIScreen answer. The host or a test installs one
// before launch; until then the device is a phone.
struct DeviceProfile {
    UIUserInterfaceIdiom idiom = UIUserInterfaceIdiom::Phone;
    std::string model = "iPhone";
    std::string name = "Lumora Phone";
    std::string systemName = "iOS";
    std::string systemVersion = "9.3.0";
    // The main screen in points, as the interface is turned: wider than high in landscape.
    CGSize screenSize = {375, 667};
    CGFloat screenScale = 2;
    // The screen's shape tells portrait from landscape; this tells the two of each shape apart:
    // upside-down portrait rather than portrait, landscape left rather than right.
    bool turnedOver = false;

    UIInterfaceOrientation interfaceOrientation() const;
    // The device with its interface turned to `orientation`: the screen's width and height swap
    // when its shape changes.
    DeviceProfile turnedTo(UIInterfaceOrientation orientation) const;

    // A 375 x 667 point phone at scale 2 (the default).
    static DeviceProfile phone();
    // A 768 x 1024 point tablet at scale 2.
    static DeviceProfile pad();

    static const DeviceProfile& current();
    static void install(const DeviceProfile& profile);

    bool operator==(const DeviceProfile&) const = default;
};
