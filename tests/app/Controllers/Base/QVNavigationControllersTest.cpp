/*
 * Checks how the app's navigation containers pass on appearance callbacks, handle dismissal, and
 * set bars, status style and orientation. Each test makes RecordingScreens that share one log,
 * shows a root with showAsRoot and clears the log. It then compares the exact order of callbacks
 * after a present or dismiss. noting() returns a completion that appends a marker, so tests see
 * whether a completion ran and where it falls among the callbacks. Tests advance 0 after
 * unanimated changes and 0.3 s after animated ones.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Controllers/Base/QVModalNavigationViewController.h"
#include "app/Controllers/Base/QVSettingsNavigationController.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/Controllers/Base/RecordingScreen.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using lumora::test::ScreenTest;

using lumora::test::Log;
using lumora::test::RecordingScreen;

class QVNavigationControllersTest : public ScreenTest {
  protected:
    std::shared_ptr<RecordingScreen> screen(const std::string& name) {
        return std::make_shared<RecordingScreen>(name, log);
    }

    // Shows `root` in a key window and forgets the callbacks that took.
    void show(const std::shared_ptr<UIViewController>& root) {
        showAsRoot(root);
        log.clear();
    }

    std::function<void()> noting(const std::string& what) {
        // Captures what by value, so the marker outlives the caller's string.
        return [this, what] { log.push_back(what); };
    }

    Log log;
};

TEST_F(QVNavigationControllersTest, AShowPageOverTheDashboardTellsTheDashboardItCoversIt) {
    const auto dashboard = screen("dashboard");
    show(dashboard);
    const auto showPage = std::make_shared<QVModalNavigationViewController>(screen("show"));
    // Over-current-context leaves the dashboard in place, yet the modal stack still tells it that
    // it disappears.
    showPage->modalPresentationStyle = UIModalPresentationStyle::OverCurrentContext;

    dashboard->presentViewController(showPage, false, noting("presented"));
    advance(0);
    // The dashboard's did-callbacks come as the stack's transition ends.
    EXPECT_THAT(log, ElementsAre("dashboard willDisappear", "show willAppear",
                                 "dashboard didDisappear", "show didAppear", "presented"));
    EXPECT_EQ(dashboard->appearance(), UIViewControllerAppearance::Disappeared);

    log.clear();
    // The dismissal is animated, so its callbacks only finish after advancing 0.3 s.
    showPage->dismissViewControllerAnimated(true, noting("dismissed"));
    advance(0.3);
    EXPECT_THAT(log, ElementsAre("dashboard willAppear", "show willDisappear",
                                 "dashboard didAppear", "show didDisappear", "dismissed"));
    EXPECT_EQ(dashboard->appearance(), UIViewControllerAppearance::Appeared);
}

TEST_F(QVNavigationControllersTest, NothingIsForwardedWhileTheShowPagePresentsItsOwnScreen) {
    const auto dashboard = screen("dashboard");
    show(dashboard);
    const auto showPage = std::make_shared<QVModalNavigationViewController>(screen("show"));
    showPage->modalPresentationStyle = UIModalPresentationStyle::OverCurrentContext;
    dashboard->presentViewController(showPage, false);
    advance(0);
    log.clear();

    const auto sheet = screen("sheet");
    // The show page presents a screen of its own; the dashboard underneath must get no callbacks
    // from it.
    showPage->presentViewController(sheet, true);
    advance(0.3);
    sheet->dismissViewControllerAnimated(true);
    advance(0.3);

    EXPECT_THAT(log, testing::Not(testing::Contains(testing::StartsWith("dashboard"))));
    EXPECT_THAT(log, testing::Contains("show willAppear"));
    // The dashboard stays Disappeared throughout, since the show page still covers it.
    EXPECT_EQ(dashboard->appearance(), UIViewControllerAppearance::Disappeared);
}

TEST_F(QVNavigationControllersTest, TheSettingsStackIgnoresADismissalWhilePresentingNothing) {
    const auto dashboard = screen("dashboard");
    show(dashboard);
    const auto settings = std::make_shared<QVSettingsNavigationController>(screen("settings"));
    dashboard->presentViewController(settings, false);
    advance(0);

    log.clear();
    // The settings stack presents nothing here, so the call is ignored: no callbacks, no
    // completion, and it stays presented.
    settings->dismissViewControllerAnimated(true, noting("dismissed"));
    advance(1);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(dashboard->presentedViewController(), settings);
}

TEST_F(QVNavigationControllersTest, TheSettingsStackDismissesWhatItPresents) {
    const auto dashboard = screen("dashboard");
    show(dashboard);
    const auto settings = std::make_shared<QVSettingsNavigationController>(screen("settings"));
    dashboard->presentViewController(settings, false);
    advance(0);
    settings->presentViewController(screen("page"), false);
    advance(0);

    log.clear();
    // With a page presented, dismissing on the stack removes only the page; settings reappears and
    // the dashboard still presents it.
    settings->dismissViewControllerAnimated(false, noting("dismissed"));
    advance(0);
    EXPECT_THAT(log, ElementsAre("page willDisappear", "settings willAppear", "page didDisappear",
                                 "settings didAppear", "dismissed"));
    EXPECT_EQ(settings->presentedViewController(), nullptr);
    EXPECT_EQ(dashboard->presentedViewController(), settings);
}

TEST_F(QVNavigationControllersTest, ASettingsScreensOwnDismissalClosesTheStack) {
    const auto dashboard = screen("dashboard");
    show(dashboard);
    const auto settingsScreen = screen("settings");
    const auto settings = std::make_shared<QVSettingsNavigationController>(settingsScreen);
    dashboard->presentViewController(settings, false);
    advance(0);

    log.clear();
    // Called on the screen inside the stack rather than on the stack, this closes the whole
    // settings stack.
    settingsScreen->dismissViewControllerAnimated(false, noting("dismissed"));
    advance(0);
    EXPECT_THAT(log, testing::Contains("dismissed"));
    EXPECT_EQ(dashboard->presentedViewController(), nullptr);
}

TEST_F(QVNavigationControllersTest, StacksHideTheirBarAndScreensLayOutBelowBars) {
    const auto root = screen("root");
    const auto stack = std::make_shared<QVNavigationViewController>(root);
    // Touching view() loads both controllers, so their load-time settings can be read.
    stack->view();
    root->view();
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(root->edgesForExtendedLayout, UIRectEdgeNone);
    EXPECT_EQ(root->preferredStatusBarStyle(), UIStatusBarStyle::LightContent);
}

TEST_F(QVNavigationControllersTest, OrientationsFollowTheIdiom) {
    const auto root = screen("root");
    const auto stack = std::make_shared<QVNavigationViewController>(root);
    {
        // The scope restores the previous profile at the end of its block, so the phone and pad
        // checks do not leak into each other.
        DeviceProfileScope phone(smallPhone());
        const auto portrait =
            UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskPortraitUpsideDown;
        // The stack reports the same mask as its root in both idioms.
        EXPECT_EQ(root->supportedInterfaceOrientations(), portrait);
        EXPECT_EQ(stack->supportedInterfaceOrientations(), portrait);
    }
    {
        DeviceProfileScope pad(tablet());
        EXPECT_EQ(root->supportedInterfaceOrientations(), UIInterfaceOrientationMaskLandscape);
        EXPECT_EQ(stack->supportedInterfaceOrientations(), UIInterfaceOrientationMaskLandscape);
    }
}

TEST_F(QVNavigationControllersTest, TheBaseAnimationHooksCompleteAtOnce) {
    const auto root = screen("root");
    int completions = 0;
    // The base hooks call their completion at once without animating, so no clock advance is
    // needed; a null completion is accepted.
    root->animateInWithCompletion([&] { ++completions; });
    root->animateOutWithCompletion([&] { ++completions; });
    root->animateInWithCompletion(nullptr);
    // Only the two non-null completions count, giving 2.
    EXPECT_EQ(completions, 2);
}

}  // namespace
