#include "app/Views/QVNibs.h"

#include <utility>
#include <vector>

#include "app/Controllers/Base/QVActionSheetViewControllerNib.h"
#include "app/Controllers/Base/QVAlertViewControllerNib.h"
#include "app/Controllers/Prelogin/QVAccountStepsNib.h"
#include "app/Controllers/Prelogin/QVLoginViewControllerNib.h"
#include "app/Controllers/Prelogin/QVPasswordStepsNib.h"
#include "app/Controllers/Prelogin/QVPreloginBackgroundViewControllerNib.h"
#include "app/Controllers/Prelogin/QVPreloginContainerViewControllerNib.h"
#include "app/Controllers/Prelogin/QVPreloginMethodChoiceNib.h"
#include "app/Controllers/Prelogin/QVPreloginOnboardingViewControllerNib.h"
#include "app/Controllers/Prelogin/QVRegistrationViewControllerNib.h"
#include "app/Controllers/Splash/QVLaunchViewControllerNib.h"
#include "app/Views/Prelogin/QVPreloginAlertViewNib.h"
#include "app/Views/Prelogin/QVPreloginFieldNib.h"
#include "app/Views/QVContentStatusViewNib.h"
#include "app/Views/QVDismissableAlertViewNib.h"
#include "app/Views/QVHeaderDividerViewNib.h"
#include "app/Views/QVLoadingAnimationViewNib.h"
#include "app/Views/QVLoadingViewNib.h"
#include "platform/ui/UINib.h"

void QVRegisterNibs() {
    static const bool registered = [] {
        const std::vector<std::pair<const char*, UINib::Builder>> nibs = {
            {"QVActionSheetViewController", QVActionSheetViewControllerNib},
            {"QVActionSheetViewController~ipad", QVActionSheetViewControllerPadNib},
            {"QVAlertViewController", QVAlertViewControllerNib},
            {"QVContentStatusView", QVContentStatusViewNib},
            {"QVDismissableAlertView", QVDismissableAlertViewNib},
            {"QVHeaderDividerView", QVHeaderDividerViewNib},
            {"QVPreloginAlertView", QVPreloginAlertViewNib},
            {"QVPreloginField", QVPreloginFieldNib},
            {"QVPreloginContainerViewController", QVPreloginContainerViewControllerNib},
            {"QVPreloginBackgroundViewController", QVPreloginBackgroundViewControllerNib},
            {"QVPreloginOnboardingViewController", QVPreloginOnboardingViewControllerNib},
            {"QVPreloginLandingViewController", QVPreloginLandingViewControllerNib},
            {"QVLoginMethodViewController", QVLoginMethodViewControllerNib},
            {"QVLoginViewController", QVLoginViewControllerNib},
            {"QVForgotPasswordViewController", QVForgotPasswordViewControllerNib},
            {"QVPasswordResetViewController", QVPasswordResetViewControllerNib},
            {"QVLoginLinkAccountsViewController", QVLoginLinkAccountsViewControllerNib},
            {"QVAccountCreatedViewController", QVAccountCreatedViewControllerNib},
            {"QVRegistrationViewController", QVRegistrationViewControllerNib},
            {"QVLoginCompleteAccountViewController", QVLoginCompleteAccountViewControllerNib},
            {"QVExistingAccountViewController", QVExistingAccountViewControllerNib},
            {"QVLaunchViewController", QVLaunchViewControllerNib},
            {"QVLoadingAnimationView", QVLoadingAnimationViewNib},
            {"QVLoadingView", QVLoadingViewNib},
        };
        for (const auto& [name, builder] : nibs) {
            UINib::registerNib(name, builder);
        }
        return true;
    }();
    (void)registered;
}
