#include "app/Controllers/Prelogin/QVPreloginOnboardingViewController.h"

#include "app/Controllers/Base/QVPlaceholderTitle.h"
#include "app/Helpers/QVStyleHelper.h"

void QVPreloginOnboardingViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(QVStyleHelper::registrationNavyColor());
    QVAddPlaceholderTitle(*view(), "Welcome", "onboardingTitle");
}
