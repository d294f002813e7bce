/*
 * Checks QVAlertViewController's text, buttons and closing behaviour when it is presented through
 * QVWindowHelper over a logging main screen. show() builds an alert with a fixed message and
 * primary title, an optional secondary title and an optional action. Taps find buttons by
 * accessibility identifier and go through Finger, so a button that has gone reports NothingThere.
 * keyRoot() tells which controller is in front.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Base/QVAlertViewController.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/Views/QVNibs.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/app/Controllers/Base/RecordingScreen.h"
#include "tests/app/Controllers/ScreenTest.h"

using lumora::test::Log;
using lumora::test::RecordingScreen;

namespace {

using lumora::test::ScreenTest;

class QVAlertViewControllerTest : public ScreenTest {
  protected:
    QVAlertViewControllerTest() {
        main = std::make_shared<RecordingScreen>("main", log);
        QVWindowHelper::sharedInstance()->addNormalViewController(main, false);
    }

    std::shared_ptr<QVAlertViewController> show(std::optional<std::string> secondary,
                                                std::function<void()> action) {
        auto alert = std::make_shared<QVAlertViewController>(
            "Log out of Lumora?", "Log out", std::move(secondary), std::move(action));
        QVWindowHelper::sharedInstance()->addAlertViewController(alert, true);
        return alert;
    }

    static std::shared_ptr<UIViewController> keyRoot() {
        return UIApplication::sharedApplication().keyWindow()->rootViewController();
    }

    // As the screen is drawn before a finger comes: laid out.
    static TapOutcome tap(const std::string& identifier) {
        // Lays out first so the buttons have their real frames when they are hit-tested.
        UIApplication::sharedApplication().keyWindow()->layoutIfNeeded();
        const auto view = ViewFinder().viewWithAccessibilityIdentifier(identifier);
        // A view that cannot be found maps to NothingThere, which lets tests assert that the alert
        // has gone.
        return view ? Finger::tapView(*view) : TapOutcome::NothingThere;
    }

    Log log;
    std::shared_ptr<RecordingScreen> main;
};

TEST_F(QVAlertViewControllerTest, TheMessageAndBothTitlesShow) {
    const auto alert = show("Cancel", nullptr);
    EXPECT_EQ(keyRoot(), alert);
    EXPECT_EQ(alert->descriptionLabel.lock()->text(), "Log out of Lumora?");
    EXPECT_EQ(alert->descriptionLabel.lock()->textAlignment(), NSTextAlignment::Center);
    EXPECT_EQ(alert->primaryButton.lock()->titleForState(UIControlStateNormal), "Log out");
    EXPECT_EQ(alert->secondaryButton.lock()->titleForState(UIControlStateNormal), "Cancel");
}

TEST_F(QVAlertViewControllerTest, WithoutASecondaryTextOnlyThePrimaryButtonShowsAndActsOnce) {
    int actions = 0;
    std::weak_ptr<QVAlertViewController> alert = show(std::nullopt, [&] { ++actions; });
    // With std::nullopt no view carries the secondary identifier.
    EXPECT_EQ(ViewFinder().viewWithAccessibilityIdentifier("secondaryButton"), nullptr);

    EXPECT_EQ(tap("primaryButton"), TapOutcome::Delivered);
    // The second tap finds no button, so the action ran once and the alert closed.
    EXPECT_EQ(tap("primaryButton"), TapOutcome::NothingThere);

    EXPECT_EQ(actions, 1);
    // Only the presentation held the alert, so it is destroyed once it closes.
    EXPECT_TRUE(alert.expired());
    EXPECT_EQ(keyRoot(), main);
}

TEST_F(QVAlertViewControllerTest, TheSecondaryButtonClosesWithoutTheAction) {
    int actions = 0;
    show("Cancel", [&] { ++actions; });
    EXPECT_EQ(tap("secondaryButton"), TapOutcome::Delivered);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(keyRoot(), main);
}

TEST_F(QVAlertViewControllerTest, AnAlertWithoutAnActionClosesOnThePrimaryButton) {
    show("Cancel", nullptr);
    EXPECT_EQ(tap("primaryButton"), TapOutcome::Delivered);
    EXPECT_EQ(keyRoot(), main);
    EXPECT_EQ(QVWindowHelper::sharedInstance()->windows().size(), 1u);
}

TEST_F(QVAlertViewControllerTest, AnActionThatShowsAnotherAlertLeavesThatOneUp) {
    std::shared_ptr<QVAlertViewController> second;
    // The action presents a second alert while the first is closing; the tap must leave the new
    // one in front.
    show(std::nullopt, [&] { second = show(std::nullopt, nullptr); });
    EXPECT_EQ(tap("primaryButton"), TapOutcome::Delivered);
    EXPECT_EQ(keyRoot(), second);
}

}  // namespace
