#include "app/Controllers/Prelogin/QVPreloginBackgroundViewController.h"
#include "app/Controllers/Base/QVContainment.h"

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVStyleHelper.h"

QVPreloginBackgroundViewController::QVPreloginBackgroundViewController(
    std::shared_ptr<QVPreloginNavigationController> navigationController)
    : navigationController_(std::move(navigationController)) {}

void QVPreloginBackgroundViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(QVStyleHelper::registrationNavyColor());
    QVEmbedFillingChild(*this, navigationController_);
}
