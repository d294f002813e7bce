#include "app/Controllers/Prelogin/QVLoginCompleteAccountViewController.h"

#include "app/Controllers/Prelogin/QVPreloginFormStep.h"

namespace {
constexpr QVPreloginFormStep kStep{QVPreloginFooterTypeNone, "QVPrelogin.CompleteAccount.Action",
                                   "QVPrelogin.CompleteAccount.Title",
                                   QVAnalyticsPagePreloginRegistrationMoreDetails};
}

void QVLoginCompleteAccountViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    kStep.setUp(*this);
}

void QVLoginCompleteAccountViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    kStep.sendPageView();
}
