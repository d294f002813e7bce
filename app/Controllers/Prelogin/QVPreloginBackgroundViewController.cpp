#include "app/Controllers/Prelogin/QVPreloginBackgroundViewController.h"

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVStyleHelper.h"

QVPreloginBackgroundViewController::QVPreloginBackgroundViewController(
    std::shared_ptr<QVPreloginNavigationController> navigationController)
    : navigationController_(std::move(navigationController)) {}

void QVPreloginBackgroundViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(QVStyleHelper::registrationNavyColor());
    addChildViewController(navigationController_);
    const auto& stackView = navigationController_->view();
    stackView->setFrame(view()->bounds());
    stackView->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    view()->addSubview(stackView);
    navigationController_->didMoveToParentViewController(this);
}
