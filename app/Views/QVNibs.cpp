#include "app/Views/QVNibs.h"

#include <utility>
#include <vector>

#include "app/Controllers/Base/QVActionSheetViewControllerNib.h"
#include "app/Controllers/Base/QVAlertViewControllerNib.h"
#include "app/Controllers/Settings/QVSettingsContainerViewControllerNib.h"
#include "app/Controllers/Settings/QVSettingsViewControllerNib.h"
#include "app/Controllers/Splash/QVLaunchViewControllerNib.h"
#include "app/Views/QVContentStatusViewNib.h"
#include "app/Views/QVDismissableAlertViewNib.h"
#include "app/Views/QVHeaderDividerViewNib.h"
#include "app/Views/QVLoadingAnimationViewNib.h"
#include "app/Views/QVLoadingViewNib.h"
#include "app/Views/Settings/QVSettingsTableViewCellNib.h"
#include "app/Views/Settings/QVTableSectionHeaderViewNib.h"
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
            {"QVLaunchViewController", QVLaunchViewControllerNib},
            {"QVLoadingAnimationView", QVLoadingAnimationViewNib},
            {"QVLoadingView", QVLoadingViewNib},
            {"QVSettingsContainerViewController", QVSettingsContainerViewControllerNib},
            {"QVSettingsTableViewCell", QVSettingsTableViewCellNib},
            {"QVSettingsViewController", QVSettingsViewControllerNib},
            {"QVTableSectionHeaderView", QVTableSectionHeaderViewNib},
        };
        for (const auto& [name, builder] : nibs) {
            UINib::registerNib(name, builder);
        }
        return true;
    }();
    (void)registered;
}
