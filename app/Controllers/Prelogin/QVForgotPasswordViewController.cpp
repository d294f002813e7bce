#include "app/Controllers/Prelogin/QVForgotPasswordViewController.h"

#include "app/Controllers/Prelogin/QVPreloginFormStep.h"

namespace {
constexpr QVPreloginFormStep kStep{QVPreloginFooterTypeNone, "QVPrelogin.ResetPassword.Action",
                                   "QVPrelogin.ResetPassword.Title",
                                   QVAnalyticsPagePreloginForgotPassword};
}

void QVForgotPasswordViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    kStep.setUp(*this);
}

void QVForgotPasswordViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    kStep.sendPageView();
}
