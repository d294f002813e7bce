/*
 * Tests the edit-profile screen reached from the first settings row. Each test signs in, counts
 * profile-change notifications from then on, and opens the screen through the settings list. It
 * then waits for the form's text fields to appear, acts on the form, and checks the stored
 * profile, the notification count and which screen remains. Fields, buttons and the error label
 * are all found by accessibility identifier.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Profile/QVEditProfileViewController.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "platform/identity/IdentityPluginView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "tests/app/Controllers/Settings/SettingsScreenTest.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

namespace {

using namespace lumora::test;

class QVEditProfileViewControllerTest : public SettingsScreenTest {
  protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        // Sign-in happens before the observer is added, so `changes` counts only notifications
        // posted by the screen under test.
        signInAndReadProfile();
        // The observer captures `this`, and `profileChanges` holds the observation as a member, so
        // it ends with the fixture. Each kQVUserProfileDidChange adds one to `changes`.
        profileChanges = NSNotificationCenter::defaultCenter().observe(
            kQVUserProfileDidChange, nullptr, [this](const NSNotification&) { ++changes; });
    }

    // Null when no container is shown or its content is some other controller, so callers
    // ASSERT_TRUE on the result.
    std::shared_ptr<QVEditProfileViewController> openEditProfile() {
        showSettings();
        selectRow(0, 0);
        const auto container = shownContainer();
        return container ? std::dynamic_pointer_cast<QVEditProfileViewController>(
                               container->contentViewController)
                         : nullptr;
    }

    // Null when no view carries the identifier or that view is not a text field.
    static std::shared_ptr<UITextField> field(const std::string& name) {
        return std::dynamic_pointer_cast<UITextField>(
            ViewFinder().viewWithAccessibilityIdentifier(name));
    }

    // The form's fields appear only after the plugin loads, so tests call this before looking any
    // field up.
    void waitForForm() {
        runUntil([] { return field("profile.firstName") != nullptr; });
    }

    // The buttons are under the form on a phone: scrolled into sight as a person would.
    static void scrollToTheButtons() {
        const auto pluginView = std::dynamic_pointer_cast<IdentityPluginView>(
            ViewFinder().viewWithAccessibilityIdentifier("pluginView"));
        // Laying out first makes contentSize and bounds current. The offset is their difference:
        // content 900 high in a 667-high view scrolls to 233, putting the form's foot at the
        // view's foot.
        pluginView->layoutIfNeeded();
        pluginView->setContentOffset(
            {0, pluginView->contentSize().height - pluginView->bounds().size.height});
    }

    int changes = 0;
    NSNotificationCenter::Observation profileChanges;
};

TEST_F(QVEditProfileViewControllerTest, TheFormShowsTheViewersValues) {
    const auto screen = openEditProfile();
    ASSERT_TRUE(screen);
    EXPECT_EQ(shownContainer()->titleLabel.lock()->text(), "Edit profile");
    waitForForm();

    EXPECT_EQ(field("profile.firstName")->text(), "Vera");
    EXPECT_EQ(field("profile.lastName")->text(), "Viewer");
    EXPECT_EQ(field("profile.email")->text(), kEmail);
    EXPECT_EQ(field("profile.birthYear")->text(), "1988");
}

TEST_F(QVEditProfileViewControllerTest, SavingUpdatesTheAccountAndSettingsShowsTheNewName) {
    ASSERT_TRUE(openEditProfile());
    waitForForm();
    field("profile.firstName")->setText("Nora");
    scrollToTheButtons();

    EXPECT_EQ(tap("saveButton"), TapOutcome::Delivered);
    // Saving returns to settings asynchronously. The loop runs until the settings label shows the
    // new name, then half a second lets the pop finish before the top is checked.
    runUntil([this] { return settings->usernameLabel.lock()->text() == "Nora Viewer"; });
    advance(0.5);

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stack->topViewController(), settings);
    EXPECT_EQ(QVSessionState::sharedState()->currentUserProfile->firstName, "Nora");
}

TEST_F(QVEditProfileViewControllerTest, ARefusedSaveShowsTheServiceErrorAndStays) {
    ASSERT_TRUE(openEditProfile());
    waitForForm();
    // A year the service refuses: its error must name the field, no profile change is posted, and
    // the container stays.
    field("profile.birthYear")->setText("2999");
    scrollToTheButtons();

    EXPECT_EQ(tap("saveButton"), TapOutcome::Delivered);
    const auto error = [] {
        return std::dynamic_pointer_cast<UILabel>(
            ViewFinder().viewWithAccessibilityIdentifier("pluginErrorLabel"));
    };
    // An absent label text counts as empty, so the wait ends only once some error text is set.
    runUntil([&] { return !error()->text().value_or("").empty(); });

    EXPECT_THAT(error()->text().value_or(""), testing::HasSubstr("birthYear"));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(shownContainer());
}

TEST_F(QVEditProfileViewControllerTest, CancellingAnnouncesAChangeAndPops) {
    ASSERT_TRUE(openEditProfile());
    waitForForm();
    scrollToTheButtons();

    EXPECT_EQ(tap("cancelButton"), TapOutcome::Delivered);
    advance(0.5);

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stack->topViewController(), settings);
}

TEST_F(QVEditProfileViewControllerTest, OnAPadTheHideDismissesThePresentedContainer) {
    // On a pad the settings row presents the container instead of pushing it, so the checks are on
    // presentedViewController rather than the stack.
    DeviceProfileScope pad(DeviceProfile::pad());
    showSettings();
    selectRow(0, 0);
    ASSERT_TRUE(settings->presentedViewController());
    waitForForm();

    EXPECT_EQ(tap("cancelButton"), TapOutcome::Delivered);
    advance(0.5);

    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(settings->presentedViewController());
}

TEST_F(QVEditProfileViewControllerTest, ALoadFailureLeavesTheScreenAsItIs) {
    // The client's connections close before the server stops, leaving the profile load nothing to
    // reach, so the plugin ends in its Failed state.
    HTTPClient::resetShared();
    server.reset();
    const auto screen = openEditProfile();
    ASSERT_TRUE(screen);
    const auto pluginView = std::dynamic_pointer_cast<IdentityPluginView>(
        ViewFinder().viewWithAccessibilityIdentifier("pluginView"));
    ASSERT_TRUE(pluginView);
    runUntil([&] { return pluginView->plugin()->state() == IdentityPlugin::State::Failed; });
    advance(0.5);

    EXPECT_EQ(changes, 0);
    // The failed load keeps the same screen in the container and builds no form.
    EXPECT_EQ(shownContainer()->contentViewController, screen);
    EXPECT_FALSE(field("profile.firstName"));
}

}  // namespace
