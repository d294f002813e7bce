/*
 * Checks QVWindowHelper's window stack. Each controller gets its own window at a level set by its
 * kind (normal, action sheet or alert), and the highest window is key. Windows of equal level keep
 * the order they were added in. Removal hides the window, clears its root and releases the
 * controller. RecordingScreen instances write their appearance callbacks into the fixture's shared
 * log, and the tests compare that log to check which screens are told they disappeared or
 * reappeared, and in what order, when a sheet closes.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Helpers/QVWindowHelper.h"
#include "platform/ui/UIApplication.h"
#include "tests/app/Controllers/Base/RecordingScreen.h"
#include "tests/platform/ui/UITestEnvironment.h"

using lumora::test::Log;
using lumora::test::RecordingScreen;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// stack() reaches the shared helper, screen() makes a recording screen that writes into `log`, and
// keyRoot() reads the root of the application's key window.
class QVWindowHelperTest : public UITest {
  protected:
    QVWindowHelper& stack() { return *QVWindowHelper::sharedInstance(); }

    std::shared_ptr<RecordingScreen> screen(const std::string& name) {
        return std::make_shared<RecordingScreen>(name, log);
    }

    static std::shared_ptr<UIViewController> keyRoot() {
        const auto key = UIApplication::sharedApplication().keyWindow();
        // Returns null when there is no key window, so comparisons never dereference a missing
        // window.
        return key ? key->rootViewController() : nullptr;
    }

    Log log;
};

// A normal window sits at level +10 and an alert at +40. A normal window added after the alert is
// placed below it, both in windows() and in the application's list, and the alert stays key.
TEST_F(QVWindowHelperTest, TheHighestWindowIsKeyAndANewMainWindowStaysUnderAnAlert) {
    const auto main = screen("main");
    const auto alert = screen("alert");
    const auto newMain = screen("new main");
    const auto mainWindow = stack().addNormalViewController(main, false);
    EXPECT_EQ(keyRoot(), main);
    const auto alertWindow = stack().addAlertViewController(alert, true);
    const auto newMainWindow = stack().addNormalViewController(newMain, false);

    EXPECT_EQ(keyRoot(), alert);
    EXPECT_THAT(stack().windows(), ElementsAre(mainWindow, newMainWindow, alertWindow));
    EXPECT_EQ(mainWindow->windowLevel, UIWindowLevelNormal + 10);
    EXPECT_EQ(alertWindow->windowLevel, UIWindowLevelNormal + 40);
    EXPECT_EQ(UIApplication::sharedApplication().windows().back(), alertWindow);
}

// The alert is added and removed between the sheets, so a level change in between must not disturb
// the insertion order of equal-level windows.
TEST_F(QVWindowHelperTest, WindowsOfEqualLevelKeepTheOrderTheyWereAddedIn) {
    const auto main = screen("main");
    const auto first = screen("first sheet");
    const auto second = screen("second sheet");
    const auto third = screen("third sheet");
    stack().addNormalViewController(main, false);
    const auto firstWindow = stack().addActionSheetViewController(first, false);
    const auto alertWindow = stack().addAlertViewController(screen("alert"), false);
    stack().removeViewController(alertWindow->rootViewController().get(), false);
    const auto secondWindow = stack().addActionSheetViewController(second, false);
    const auto thirdWindow = stack().addActionSheetViewController(third, false);
    EXPECT_EQ(keyRoot(), third);
    ASSERT_EQ(stack().windows().size(), 4u);
    // Index 0 is the main window; the three sheets follow it in the order they were added.
    EXPECT_THAT(std::vector(stack().windows().begin() + 1, stack().windows().end()),
                ElementsAre(firstWindow, secondWindow, thirdWindow));

    // Removing the top sheet makes the sheet added before it key again.
    stack().removeViewController(third.get(), false);
    EXPECT_EQ(keyRoot(), second);
    stack().removeViewController(second.get(), false);
    EXPECT_EQ(keyRoot(), first);
}

// The test keeps the window, which is hidden, loses its root and drops back to the normal level.
// That cleared root is what lets the sheet be released even though the window outlives the
// removal.
TEST_F(QVWindowHelperTest, ARemovedWindowLeavesTheScreenAtOnceAndReleasesItsRoot) {
    const auto main = screen("main");
    stack().addNormalViewController(main, false);
    auto sheet = screen("sheet");
    const std::weak_ptr<RecordingScreen> weakSheet = sheet;
    // The test keeps the window, as a forgotten reference would.
    const auto sheetWindow = stack().addActionSheetViewController(sheet, false);
    sheet.reset();

    // lock() yields a temporary owner that lasts only for this call, so after removal nothing
    // should hold the sheet.
    stack().removeViewController(weakSheet.lock().get(), false);

    EXPECT_TRUE(weakSheet.expired());
    EXPECT_TRUE(sheetWindow->isHidden());
    EXPECT_EQ(sheetWindow->rootViewController(), nullptr);
    EXPECT_EQ(sheetWindow->windowLevel, UIWindowLevelNormal);
    EXPECT_EQ(keyRoot(), main);
    EXPECT_EQ(UIApplication::sharedApplication().windows().size(), 1u);
}

// Removing an unknown controller, removing one twice, or passing null must leave the stack alone
// and log no callbacks.
TEST_F(QVWindowHelperTest, RemovingAControllerWithoutAWindowOrTwiceChangesNothing) {
    const auto main = screen("main");
    stack().addNormalViewController(main, false);
    const auto sheet = screen("sheet");
    stack().addActionSheetViewController(sheet, false);
    stack().removeViewController(screen("stranger").get(), false);
    EXPECT_EQ(stack().windows().size(), 2u);

    stack().removeViewController(sheet.get(), false);
    // Clearing the log here means only the repeated and null removals could add entries.
    log.clear();
    stack().removeViewController(sheet.get(), false);
    stack().removeViewController(nullptr, false);
    EXPECT_EQ(stack().windows().size(), 1u);
    EXPECT_EQ(keyRoot(), main);
    EXPECT_THAT(log, IsEmpty());
}

// The sheet had its own window, so the dashboard under it never disappeared; closing the sheet
// must send it exactly one appearance.
TEST_F(QVWindowHelperTest, ClosingASheetSendsTheTopScreenOfTheMainStackOneAppearance) {
    const auto dashboard = screen("dashboard");
    const auto navigation = std::make_shared<QVNavigationViewController>(dashboard);
    stack().addNormalViewController(navigation, false);
    const auto sheet = screen("sheet");
    stack().addActionSheetViewController(sheet, false);
    log.clear();

    stack().removeViewController(sheet.get(), false);

    // The sheet had its own window, so the dashboard never disappeared: this appearance is
    // what tells it to refresh.
    EXPECT_THAT(log, ElementsAre("sheet willDisappear", "sheet didDisappear",
                                 "dashboard willAppear", "dashboard didAppear"));
    EXPECT_EQ(dashboard->appearance(), UIViewControllerAppearance::Appeared);
}

// A show page that closes its sheet as it is released.
class ClosingScreen : public RecordingScreen {
  public:
    using RecordingScreen::RecordingScreen;
    // Logs its release, then closes its sheet, so the window stack is changed from inside a
    // destructor.
    ~ClosingScreen() override {
        note("released");
        QVWindowHelper::sharedInstance()->removeViewController(sheet.get(), false);
    }
    // Set by the test after construction, once the sheet has been created.
    std::shared_ptr<UIViewController> sheet;
};

TEST_F(QVWindowHelperTest, ASheetClosedByAScreenBeingReleasedReachesOnlyTheScreensLeft) {
    const auto dashboard = screen("dashboard");
    const auto navigation = std::make_shared<QVNavigationViewController>(dashboard);
    stack().addNormalViewController(navigation, false);
    auto showPage = std::make_shared<ClosingScreen>("show", log);
    navigation->pushViewController(showPage, false);
    // Lets the push settle before the sheet is added on top.
    advance(0.1);
    showPage->sheet = screen("sheet");
    stack().addActionSheetViewController(showPage->sheet, false);
    // Navigation now holds the only reference to the show page, so popping it will run
    // ClosingScreen's destructor.
    showPage.reset();
    log.clear();

    navigation->popViewControllerAnimated(false);
    advance(0.1);

    // The pop callbacks come first, then the release. The sheet's closing then gives the dashboard
    // a second appearance, and the released show page gets none.
    EXPECT_THAT(log,
                ElementsAre("show willDisappear", "dashboard willAppear", "show didDisappear",
                            "dashboard didAppear", "show released", "sheet willDisappear",
                            "sheet didDisappear", "dashboard willAppear", "dashboard didAppear"));
    EXPECT_EQ(stack().windows().size(), 1u);
}

TEST_F(QVWindowHelperTest, ASheetClosedWhileTheWholeMainStackIsReleasedTouchesNoScreen) {
    auto showPage = std::make_shared<ClosingScreen>("show", log);
    auto navigation = std::make_shared<QVNavigationViewController>(showPage);
    const auto mainWindow = stack().addNormalViewController(navigation, false);
    showPage->sheet = screen("sheet");
    stack().addActionSheetViewController(showPage->sheet, false);
    showPage.reset();
    // The main window's root now owns the whole stack, so replacing it releases the navigation
    // controller and the show page with it.
    navigation.reset();
    log.clear();

    // The main window gets a new stack; the old one goes, and its screen with it.
    const auto next = screen("next");
    mainWindow->setRootViewController(next);

    // Only the released show page, the sheet and the new root get callbacks; no other screen is
    // told to appear.
    EXPECT_THAT(log, ElementsAre("show willDisappear", "show didDisappear", "show released",
                                 "sheet willDisappear", "sheet didDisappear", "next willAppear",
                                 "next didAppear"));
    EXPECT_EQ(keyRoot(), next);
}

}  // namespace
