#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/CGBitmap.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/ScreenSnapshot.h"

namespace lumora::test {

// A device a picture is drawn on.
struct PictureDevice {
    const char* name;
    DeviceProfile profile;
};

inline void PrintTo(const PictureDevice& device, std::ostream* out) {
    *out << device.name;
}

// The devices every picture is drawn on: a small phone and a large phone, upright or turned to
// landscape (as players play), and a pad and a large pad, always in landscape (as the app holds
// them).
inline auto pictureDevices(bool landscape = false) {
    const auto device = [landscape](const char* name, DeviceProfile profile, CGSize size) {
        profile.screenSize = size;
        return PictureDevice{
            name, profile.turnedTo(landscape || profile.idiom == UIUserInterfaceIdiom::Pad
                                       ? UIInterfaceOrientation::LandscapeRight
                                       : UIInterfaceOrientation::Portrait)};
    };
    return testing::Values(device("small-phone", DeviceProfile::phone(), {320, 568}),
                           device("large-phone", DeviceProfile::phone(), {414, 896}),
                           device("pad", DeviceProfile::pad(), {768, 1024}),
                           device("large-pad", DeviceProfile::pad(), {1024, 1366}));
}

inline std::string pictureDeviceName(const testing::TestParamInfo<PictureDevice>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// Keeps `bitmap` as "<what>-<device>.png" in the folder LUMORA_PICTURES_DIR names, when set.
inline void keepPicture(const CGBitmap& bitmap, const std::string& what,
                        const PictureDevice& device) {
    if (const char* folder = std::getenv("LUMORA_PICTURES_DIR")) {
        CairoBitmap::writePNG(bitmap,
                              std::filesystem::path(folder) / (what + "-" + device.name + ".png"));
    }
}

// Every window laid out, then the screen drawn at `scale` and kept as keepPicture keeps it.
inline CGBitmap pictureOfScreen(const std::string& what, const PictureDevice& device,
                                CGFloat scale = 2) {
    for (const auto& window : UIApplication::sharedApplication().windows()) {
        window->layoutIfNeeded();
    }
    CGBitmap bitmap = ScreenSnapshot::bitmapOfScreen(scale);
    keepPicture(bitmap, what, device);
    return bitmap;
}

}  // namespace lumora::test
