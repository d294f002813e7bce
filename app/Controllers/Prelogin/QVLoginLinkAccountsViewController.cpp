#include "app/Controllers/Prelogin/QVLoginLinkAccountsViewController.h"

#include "app/Controllers/Prelogin/QVPreloginFormStep.h"

namespace {
constexpr QVPreloginFormStep kStep{QVPreloginFooterTypeNone, "QVPrelogin.LinkAccounts.Action",
                                   "QVPrelogin.LinkAccounts.Title",
                                   QVAnalyticsPagePreloginLinkExistingAccount};
}

void QVLoginLinkAccountsViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    kStep.setUp(*this);
}

void QVLoginLinkAccountsViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    kStep.sendPageView();
}
