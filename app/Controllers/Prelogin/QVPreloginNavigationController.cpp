#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"

#include "app/Controllers/Base/QVBaseViewController.h"

QVPreloginNavigationController::QVPreloginNavigationController(
    const std::shared_ptr<UIViewController>& rootViewController,
    const std::shared_ptr<UIViewController>& presentingViewController)
    : UINavigationController(rootViewController),
      preloginPresentingViewController_(presentingViewController) {}

UIInterfaceOrientationMask QVPreloginNavigationController::supportedInterfaceOrientations() const {
    return QVBaseViewController::orientationsForDevice();
}
