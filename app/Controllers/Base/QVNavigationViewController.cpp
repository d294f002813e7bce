/*
 * Hides the navigation bar without animation on load and uses the same orientation mask as the
 * app's screens.
 */
#include "app/Controllers/Base/QVNavigationViewController.h"

#include "app/Controllers/Base/QVBaseViewController.h"

void QVNavigationViewController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    setNavigationBarHidden(true, false);
}

UIInterfaceOrientationMask QVNavigationViewController::supportedInterfaceOrientations() const {
    return QVBaseViewController::orientationsForDevice();
}
