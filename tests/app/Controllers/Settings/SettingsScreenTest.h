#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Controllers/Base/QVSettingsNavigationController.h"
#include "app/Controllers/Settings/QVSettingsContainerViewController.h"
#include "app/Controllers/Settings/QVSettingsViewController.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/Views/QVNibs.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/app/SupportingFiles/AppLaunchTest.h"

namespace lumora::test {

// The settings screen in its stack, presented over a home screen as on a phone, against the
// devserver; the viewer signed in (when the test signs in) and the profile read.
class SettingsScreenTest : public AppLaunchTest {
  protected:
    void SetUp() override {
        AppLaunchTest::SetUp();
        QVRegisterNibs();
    }

    void signInAndReadProfile() {
        signInBeforeLaunch();
        await(QVSessionState::sharedState()->retrieveUserProfile());
    }

    void showSettings() {
        home = std::make_shared<QVBaseViewController>();
        QVWindowHelper::sharedInstance()->addNormalViewController(home, false);
        settings = std::make_shared<QVSettingsViewController>();
        stack = std::make_shared<QVSettingsNavigationController>(settings);
        home->presentViewController(stack, true);
        advance(0.5);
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

    std::shared_ptr<QVSettingsContainerViewController> shownContainer() const {
        return std::dynamic_pointer_cast<QVSettingsContainerViewController>(
            stack->topViewController());
    }

    std::shared_ptr<QVBaseViewController> home;
    std::shared_ptr<QVSettingsViewController> settings;
    std::shared_ptr<QVSettingsNavigationController> stack;
};

}  // namespace lumora::test
