/*
 * One screen object, made on first call, is shared; bounds and scale come from the current
 * DeviceProfile on each call.
 */
#include "platform/foundation/UIScreen.h"

#include "platform/foundation/DeviceProfile.h"

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
    static const auto screen = std::make_shared<UIScreen>();
    return screen;
}

CGRect UIScreen::bounds() const {
    return {CGPointZero, DeviceProfile::current().screenSize};
}

CGFloat UIScreen::scale() const {
    return DeviceProfile::current().screenScale;
}
