#include "app/Helpers/QVScreenSizeHelper.h"

#include "platform/foundation/UIDevice.h"
#include "platform/foundation/UIScreen.h"

QVScreenSize QVScreenSizeHelper::screenSize() {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    if (UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Pad) {
        return width <= 1024 ? QVScreenSizeRegular : QVScreenSizeLarge;
    }
    if (width <= 320) {
        return QVScreenSizeSmall;
    }
    return width <= 375 ? QVScreenSizeRegular : QVScreenSizeLarge;
}
