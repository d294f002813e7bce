/*
 * Decides which interface orientations the app may take and turns the interface to one of them.
 * orientationController picks the view controller that decides, supportedInterfaceOrientations
 * limits its answer to what the device takes, and both turnInterfaceTo and
 * _updateInterfaceOrientation go through _turnInterface. _turnInterface installs a turned
 * DeviceProfile, then resizes the windows that filled the old screen and tells turnedScreens_,
 * root controllers, windows, the keyboard and the status bar, in that order. The turning_ flag is
 * set for the whole turn so that _updateInterfaceOrientation ignores calls made during it.
 */
#include <algorithm>
#include <array>
#include <iterator>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

// Presentations that fill the screen decide; those in their presenter's context don't.
bool decidesOrientation(const UIViewController& presented) {
    return presented.modalPresentationStyle != UIModalPresentationStyle::CurrentContext &&
           presented.modalPresentationStyle != UIModalPresentationStyle::OverCurrentContext;
}

// Pads take every orientation; every other idiom takes all but upside-down.
UIInterfaceOrientationMask orientationsOfDevice() {
    return DeviceProfile::current().idiom == UIUserInterfaceIdiom::Pad
               ? UIInterfaceOrientationMaskAll
               : UIInterfaceOrientationMaskAllButUpsideDown;
}

// The allowed orientation nearest to `current`: itself, the other one of its shape, then the
// other shape's.
UIInterfaceOrientation nearestAllowed(UIInterfaceOrientation current,
                                      UIInterfaceOrientationMask allowed) {
    using enum UIInterfaceOrientation;
    // Example: current LandscapeLeft with only Portrait allowed. It is not allowed itself, so the
    // landscapes are tried first (LandscapeRight, then LandscapeLeft), then the portraits, which
    // gives Portrait.
    if (allowed & UIInterfaceOrientationMaskOf(current)) {
        return current;
    }
    const std::array portraits = {Portrait, PortraitUpsideDown};
    const std::array landscapes = {LandscapeRight, LandscapeLeft};
    const bool landscape = UIInterfaceOrientationIsLandscape(current);
    // The shape `current` belongs to is tried before the other one, so a turn keeps the shape
    // whenever the mask allows it.
    for (const auto& shape :
         {landscape ? landscapes : portraits, landscape ? portraits : landscapes}) {
        for (const auto candidate : shape) {
            if (allowed & UIInterfaceOrientationMaskOf(candidate)) {
                return candidate;
            }
        }
    }
    // Reached only when no orientation of either shape is allowed; the interface then keeps its
    // orientation.
    return current;
}

}  // namespace

UIInterfaceOrientation UIApplication::interfaceOrientation() const {
    return DeviceProfile::current().interfaceOrientation();
}

// Windows are walked from last to first. The first window whose presentation chain holds a
// deciding controller answers with the topmost such controller. Without one, the root of the
// window visited last, which is the first window in windows() order that has a root, decides. The
// result is null when no window has a root.
std::shared_ptr<UIViewController> UIApplication::orientationController() const {
    std::shared_ptr<UIViewController> mainRoot;
    const auto shown = windows();
    for (auto window = shown.rbegin(); window != shown.rend(); ++window) {
        const auto root = (*window)->rootViewController();
        if (!root) {
            continue;
        }
        mainRoot = root;
        std::shared_ptr<UIViewController> top;
        // The walk stops at the first controller being dismissed, so neither it nor anything it
        // presents decides. Context presentations are passed over, but the walk goes on past them.
        for (auto presented = root->presentedViewController();
             presented && !presented->isBeingDismissed();
             presented = presented->presentedViewController()) {
            if (decidesOrientation(*presented)) {
                top = presented;
            }
        }
        // A window whose chain has no deciding presentation does not end the search.
        if (top) {
            return top;
        }
    }
    return mainRoot;
}

UIInterfaceOrientationMask UIApplication::supportedInterfaceOrientations() const {
    const auto controller = orientationController();
    // With no controller, every orientation is offered and the device mask alone limits it.
    const UIInterfaceOrientationMask mask =
        controller ? controller->supportedInterfaceOrientations() : UIInterfaceOrientationMaskAll;
    // This can be empty, for example when the controller allows only upside-down on a device that
    // doesn't take it.
    return mask & orientationsOfDevice();
}

bool UIApplication::turnInterfaceTo(UIInterfaceOrientation orientation) {
    // Refuses, without turning, an orientation the deciding controller or the device rules out.
    // Once past this check it answers true, even when _turnInterface finds nothing to change.
    if (!(supportedInterfaceOrientations() & UIInterfaceOrientationMaskOf(orientation))) {
        return false;
    }
    _turnInterface(orientation);
    return true;
}

void UIApplication::_updateInterfaceOrientation() {
    // A turn calls out to controllers, layout and the keyboard, which may ask again. Returning
    // here keeps a second turn from starting inside the first.
    if (turning_) {
        return;
    }
    const UIInterfaceOrientationMask allowed = supportedInterfaceOrientations();
    if (!allowed) {
        // An empty mask can only come from a controller's answer, because a null controller yields
        // the full mask. So orientationController() is non-null here.
        LOG_ERROR("{} supports no orientation this device takes; the interface stays {}",
                  orientationController()->description(),
                  UIInterfaceOrientationName(interfaceOrientation()));
        return;
    }
    // Moves to the allowed orientation nearest the current one, or stays when the current one is
    // already allowed.
    _turnInterface(nearestAllowed(interfaceOrientation(), allowed));
}

void UIApplication::_turnInterface(UIInterfaceOrientation orientation) {
    const DeviceProfile before = DeviceProfile::current();
    const DeviceProfile turned = before.turnedTo(orientation);
    // The same profile means nothing would change. No one is notified and turning_ is never set.
    if (turned == before) {
        return;
    }
    turning_ = true;
    // Read before the new profile is installed, so windows that filled the old screen can be
    // recognised. The bounds are read again after the install.
    const CGRect oldBounds = UIScreen::mainScreen()->bounds();
    // A turn that keeps the screen size still updates windows, but root controllers are not told
    // to resize.
    const bool resizes = turned.screenSize != before.screenSize;
    const auto shown = windows();
    // Windows that fill the screen go on filling it.
    std::vector<std::shared_ptr<UIWindow>> filling;
    // Only frames exactly equal to the old screen bounds count as filling.
    std::ranges::copy_if(shown, std::back_inserter(filling),
                         [&](const auto& window) { return window->frame() == oldBounds; });
    // Told before the profile changes, with both the old and the new orientation.
    turnedScreens_.interfaceWillTurn(filling, before.interfaceOrientation(), orientation, resizes);
    if (resizes) {
        for (const auto& window : shown) {
            if (const auto root = window->rootViewController()) {
                root->_interfaceWillTurn(orientation, turned.screenSize);
            }
        }
    }
    // From here on, UIScreen reports the turned bounds.
    DeviceProfile::install(turned);
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    for (const auto& window : filling) {
        window->setFrame(bounds);
    }
    turnedScreens_.interfaceDidTurn(orientation, bounds);
    // Every shown window is laid out, not just the ones that were resized.
    for (const auto& window : shown) {
        window->layoutIfNeeded();
    }
    UIKeyboard::shared()._interfaceDidTurn();
    _placeStatusBar();
    turning_ = false;
}
