#include "app/Controllers/Prelogin/QVLoginViewController.h"

#include "app/Controllers/Prelogin/QVPreloginFormStep.h"

namespace {
constexpr QVPreloginFormStep kStep{QVPreloginFooterTypeForgotPassword, "QVPrelogin.LogIn.Action",
                                   "QVPrelogin.Login.Title.Email",
                                   QVAnalyticsPagePreloginLoginEmail};
}

void QVLoginViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    kStep.setUp(*this);
}

void QVLoginViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    kStep.sendPageView();
}
