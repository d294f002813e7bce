/*
 * Turns the simulated device through the shared UIApplication and explains in words when it can't.
 * Both functions fall back on `refusal`, which reads the supported orientations of the screen on
 * top, so a failed turn and a landscape check give the same wording.
 */
#include "sim/HostOrientation.h"

#include <array>

#include "platform/ui/UIApplication.h"

namespace lumora::sim {

namespace {

// Names the shape in one word when the mask is exactly both landscape sides, or is non-empty with
// no landscape bit. Otherwise it lists each allowed orientation joined by " and ": one landscape
// side alone, or portrait mixed with landscape. An empty mask also reaches the loop, leaves `what`
// empty and gives the "no orientation" wording.
std::string refusal(UIInterfaceOrientationMask allowed) {
    using enum UIInterfaceOrientation;
    std::string what;
    if (allowed == UIInterfaceOrientationMaskLandscape) {
        what = "landscape";
    } else if (allowed && !(allowed & UIInterfaceOrientationMaskLandscape)) {
        what = "portrait";
    } else {
        for (const auto orientation :
             {Portrait, PortraitUpsideDown, LandscapeRight, LandscapeLeft}) {
            if (allowed & UIInterfaceOrientationMaskOf(orientation)) {
                what += (what.empty() ? "" : " and ") +
                        std::string(UIInterfaceOrientationName(orientation));
            }
        }
    }
    return "the screen on top supports " +
           (what.empty() ? "no orientation of this device" : what + " only");
}

}  // namespace

std::variant<UIInterfaceOrientation, std::string> rotateDevice() {
    using enum UIInterfaceOrientation;
    auto& application = UIApplication::sharedApplication();
    const UIInterfaceOrientation current = application.interfaceOrientation();
    // A quarter turn is tried first. From landscape, the portrait orientations come first; from
    // portrait, the landscape ones do. The current orientation is skipped, so from LandscapeRight
    // the last fallback is LandscapeLeft.
    const auto order =
        UIInterfaceOrientationIsLandscape(current)
            ? std::array{Portrait, PortraitUpsideDown, LandscapeRight, LandscapeLeft}
            : std::array{LandscapeRight, LandscapeLeft, Portrait, PortraitUpsideDown};
    for (const auto candidate : order) {
        if (candidate != current && application.turnInterfaceTo(candidate)) {
            return candidate;
        }
    }
    // Reached only when `turnInterfaceTo` turned every other orientation down.
    return refusal(application.supportedInterfaceOrientations());
}

std::optional<std::string> landscapeRefusal() {
    auto& application = UIApplication::sharedApplication();
    // Already landscape: nothing to explain, whatever the mask says.
    if (UIInterfaceOrientationIsLandscape(application.interfaceOrientation())) {
        return std::nullopt;
    }
    return refusal(application.supportedInterfaceOrientations());
}

}  // namespace lumora::sim
