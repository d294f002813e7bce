#include "app/Controllers/Prelogin/QVRegistrationViewController.h"

#include "app/Controllers/Prelogin/QVPreloginFormStep.h"

namespace {
constexpr QVPreloginFormStep kStep{
    QVPreloginFooterTypeExistingAccount, "QVPrelogin.Registration.Button.SignUp",
    "QVPrelogin.Registration.Title", QVAnalyticsPagePreloginRegistrationEmail};
}

void QVRegistrationViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    kStep.setUp(*this);
}

void QVRegistrationViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    kStep.sendPageView();
}
