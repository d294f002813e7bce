/*
 * Classifies the device by idiom and the main screen's current width into the size buckets that
 * the layouts and text styles read.
 */
#include "app/Helpers/QVScreenSizeHelper.h"

#include "platform/foundation/UIDevice.h"
#include "platform/foundation/UIScreen.h"

bool isPhone() {
    return UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Phone;
}

bool isPad() {
    return UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Pad;
}

QVScreenSize QVScreenSizeHelper::screenSize() {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // A pad is never Small: up to 1024 points wide it is Regular, and wider it is Large.
    if (isPad()) {
        return width <= 1024 ? QVScreenSize::Regular : QVScreenSize::Large;
    }
    // Any device that is not a pad is sorted by width: 320 is Small, 375 is Regular, and 414 is
    // Large.
    if (width <= 320) {
        return QVScreenSize::Small;
    }
    return width <= 375 ? QVScreenSize::Regular : QVScreenSize::Large;
}
