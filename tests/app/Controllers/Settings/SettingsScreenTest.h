#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Controllers/Base/QVSettingsNavigationController.h"
#include "app/Controllers/Base/QVSheetOrStack.h"
#include "app/Controllers/Settings/QVSettingsContainerViewController.h"
#include "app/Controllers/Settings/QVSettingsViewController.h"
#include "app/Helpers/QVWindowHelper.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/app/SupportingFiles/AppLaunchTest.h"

namespace lumora::test {

// The settings screen opened over a home screen (in its stack on a phone, in a sheet on a pad),
// against the devserver.
class SettingsScreenTest : public AppLaunchTest {
  protected:
    void signInAndReadProfile() {
        signInBeforeLaunch();
        await(QVSessionState::sharedState()->retrieveUserProfile());
    }

    void showSettings() {
        home = std::make_shared<QVBaseViewController>();
        QVWindowHelper::sharedInstance()->addNormalViewController(home, false);
        settings = std::make_shared<QVSettingsViewController>();
        QVSheetOrStack::present<QVSettingsNavigationController>(*home, settings);
        // A phone's stack; a pad shows the screen in a sheet instead.
        stack = std::dynamic_pointer_cast<QVSettingsNavigationController>(
            home->presentedViewController());
        advance(1);
    }

    void selectRow(long row, long section) {
        settings->tableView.lock()->simulateTapOnRowAtIndexPath(
            NSIndexPath::indexPathForRow(row, section));
        advance(0.5);
    }

    static TapOutcome tap(const std::string& identifier) {
        for (const auto& window : UIApplication::sharedApplication().windows()) {
            window->layoutIfNeeded();
        }
        const auto view = ViewFinder().viewWithAccessibilityIdentifier(identifier);
        return view ? Finger::tapView(*view) : TapOutcome::NothingThere;
    }

    // The page container on top: pushed on a phone, presented on a pad.
    std::shared_ptr<QVSettingsContainerViewController> shownContainer() const {
        return std::dynamic_pointer_cast<QVSettingsContainerViewController>(
            stack ? stack->topViewController() : settings->presentedViewController());
    }

    std::shared_ptr<QVBaseViewController> home;
    std::shared_ptr<QVSettingsViewController> settings;
    std::shared_ptr<QVSettingsNavigationController> stack;
};

}  // namespace lumora::test
