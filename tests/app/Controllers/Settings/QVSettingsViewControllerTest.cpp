/*
 * Tests for the settings screen, run against the test server: how each kind of signed-in profile
 * is shown, which table rows appear, how the version text is filled in, how Help opens on a phone
 * and on a pad, and how logging out goes. The tests that need a signed-in viewer first sign in and
 * read the profile, and only then open the screen. The logout tests watch two things the app
 * shares globally: whether the application is ignoring touches, and which windows sit at the alert
 * window level.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Settings/QVHelpViewController.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/Settings/QVSettingsTableViewCell.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/app/Controllers/Settings/SettingsScreenTest.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

namespace {

using namespace lumora::test;

// One row of the profile table: the profile's parts and the name the screen must show for them.
// `signedIn` false means no profile is set at all.
struct ProfileCase {
    const char* name;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> photo;
    bool signedIn;
    std::string shownName;
};

// gtest prints a parameter with this in failure messages, so a failing case shows its name and not
// a dump of the struct's bytes.
void PrintTo(const ProfileCase& value, std::ostream* out) {
    *out << value.name;
}

class SettingsProfileTest : public SettingsScreenTest,
                            public testing::WithParamInterface<ProfileCase> {};

TEST_P(SettingsProfileTest, ShowsTheNameAndPhotoOfEachKindOfProfile) {
    if (GetParam().signedIn) {
        auto profile = std::make_shared<QVUserProfile>();
        profile->firstName = GetParam().firstName;
        profile->lastName = GetParam().lastName;
        if (GetParam().photo) {
            // The photo path is joined onto the test server's base URL, so the image is served
            // locally.
            profile->photoUrl = NSURL::URLWithString(server->baseURL() + *GetParam().photo);
        }
        // The profile must be set before `showSettings`, because the screen reads it when it is
        // shown.
        QVSessionState::sharedState()->currentUserProfile = profile;
    }
    showSettings();

    EXPECT_EQ(settings->usernameLabel.lock()->text(), GetParam().shownName);
    const auto image = settings->userImageView.lock();
    // The picture is rounded and clipped only when the profile has a photo. Without one, both stay
    // off.
    EXPECT_EQ(image->layer()->cornerRadius > 0, GetParam().photo.has_value());
    EXPECT_EQ(image->clipsToBounds(), GetParam().photo.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, SettingsProfileTest,
    testing::Values(ProfileCase{"FullNameAndPhoto", "Vera", "Viewer",
                                "/images/people/vera.jpg?w=168&h=168", true, "Vera Viewer"},
                    ProfileCase{"FirstNameOnly", "Vera", std::nullopt, std::nullopt, true, "Vera "},
                    ProfileCase{"NoNames", std::nullopt, std::nullopt, std::nullopt, true, " "},
                    ProfileCase{"NoProfile", std::nullopt, std::nullopt, std::nullopt, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsScreenTest, TheTableHasTheAccountAndSupportRows) {
    showSettings();
    const auto table = settings->tableView.lock();
    // The layout pass makes the table build its cells before they are asked for.
    table->layoutIfNeeded();

    ASSERT_EQ(table->numberOfSections(), 2);
    const std::vector<std::vector<std::string>> expected = {{"Edit profile", "Log out"},
                                                            {"Help", "Privacy policy"}};
    for (long section = 0; section < 2; ++section) {
        ASSERT_EQ(table->numberOfRowsInSection(section), 2);
        for (long row = 0; row < 2; ++row) {
            const auto cell = std::dynamic_pointer_cast<QVSettingsTableViewCell>(
                table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->settingsLabel.lock()->text(),
                      expected[static_cast<std::size_t>(section)][static_cast<std::size_t>(row)]);
            EXPECT_TRUE(cell->iconImageView.lock()->image());
        }
    }
    // The two section headers show their titles in capitals.
    EXPECT_TRUE(ViewFinder().viewWithText("SETTINGS"));
    EXPECT_TRUE(ViewFinder().viewWithText("SUPPORT"));
}

struct VersionCase {
    const char* name;
    std::string format;
    std::string expected;
};

void PrintTo(const VersionCase& value, std::ostream* out) {
    *out << value.name;
}

class VersionTextTest : public testing::TestWithParam<VersionCase> {};

// Only the first `%@` is replaced with the version. A second `%@` and printf specifiers such as
// `%d` stay as literal text, so "%@ (%@)" becomes "2.4 (%@)".
TEST_P(VersionTextTest, FillsTheOneSpecifierByReplacement) {
    EXPECT_EQ(QVSettingsViewController::versionText(GetParam().format, "2.4"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, VersionTextTest,
                         testing::Values(VersionCase{"One", "Version %@", "Version 2.4"},
                                         VersionCase{"None", "Version", "Version"},
                                         VersionCase{"Two", "%@ (%@)", "2.4 (%@)"},
                                         VersionCase{"Printf", "%d %s %@", "%d %s 2.4"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsScreenTest, OnAPhoneHelpIsPushedAndItsBackButtonPops) {
    showSettings();
    // Row 0 of section 1 is "Help".
    selectRow(0, 1);

    const auto container = shownContainer();
    ASSERT_TRUE(container);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVHelpViewController>(container->contentViewController));
    EXPECT_EQ(container->titleLabel.lock()->text(), "Help");

    EXPECT_EQ(tap("backButton"), TapOutcome::Delivered);
    // Half a second lets the pop transition finish before the stack is checked.
    advance(0.5);
    EXPECT_EQ(stack->topViewController(), settings);
}

TEST_F(SettingsScreenTest, OnAPadHelpIsPresentedAndItsBackButtonDismisses) {
    DeviceProfileScope pad(DeviceProfile::pad());
    showSettings();
    selectRow(0, 1);

    // On a pad the settings screen sits in a sheet, so `showSettings` finds no navigation stack
    // and the Help page is presented instead of pushed.
    ASSERT_FALSE(stack);
    const auto container = shownContainer();
    ASSERT_TRUE(container);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVHelpViewController>(container->contentViewController));

    EXPECT_EQ(tap("backButton"), TapOutcome::Delivered);
    advance(0.5);
    EXPECT_FALSE(settings->presentedViewController());
}

class SettingsLogOutTest : public SettingsScreenTest {
  protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        signInAndReadProfile();
        showSettings();
    }

    // Sign-out locks touches by making the application ignore interaction events. This reads that
    // flag.
    static bool touchesLocked() {
        return UIApplication::sharedApplication().isIgnoringInteractionEvents();
    }

    // The logout alert lives in its own window at the alert level, so counting those windows
    // counts open alerts.
    static std::size_t alertWindows() {
        std::size_t count = 0;
        for (const auto& window : QVWindowHelper::sharedInstance()->windows()) {
            count += window->windowLevel == QVWindowHelper::alertLevel ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SettingsLogOutTest, ConfirmingSignsOutWithTouchesLockedUntilItSettles) {
    selectRow(1, 0);
    // Choosing "Log out" a second time while the alert is up must not add a second alert.
    selectRow(1, 0);
    EXPECT_EQ(alertWindows(), 1U);

    EXPECT_EQ(tap("primaryButton"), TapOutcome::Delivered);
    // Touches stay locked from the moment of confirming until sign-out has finished.
    EXPECT_TRUE(touchesLocked());
    runUntil([] { return !QVSessionState::sharedState()->isLoggedIn(); });
    advance(0.5);

    EXPECT_FALSE(touchesLocked());
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(SettingsLogOutTest, CancellingKeepsTheViewerSignedIn) {
    selectRow(1, 0);
    EXPECT_EQ(tap("secondaryButton"), TapOutcome::Delivered);

    EXPECT_EQ(alertWindows(), 0U);
    EXPECT_FALSE(touchesLocked());
    EXPECT_TRUE(QVSessionState::sharedState()->isLoggedIn());
}

TEST_F(SettingsLogOutTest, AFailedServerLogoutStillSignsOutHereAndUnlocks) {
    HTTPClient::resetShared();
    // With the shared client reset and the server gone, the server logout request fails. The local
    // sign-out must still happen, and touches must still unlock.
    server.reset();
    selectRow(1, 0);
    EXPECT_EQ(tap("primaryButton"), TapOutcome::Delivered);

    runUntil([] { return !QVSessionState::sharedState()->isLoggedIn(); });
    advance(0.5);

    EXPECT_FALSE(touchesLocked());
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(SettingsLogOutTest, TouchesUnlockEvenWhenTheScreenIsReleasedFirst) {
    selectRow(1, 0);
    EXPECT_EQ(tap("primaryButton"), TapOutcome::Delivered);
    std::weak_ptr<QVSettingsViewController> released = settings;
    home->dismissViewControllerAnimated(false);
    advance(0.5);
    // The test's own references are dropped, so only the logout work could keep the screen alive.
    // It must not, and touches must unlock anyway.
    settings.reset();
    stack.reset();

    runUntil([] { return !touchesLocked(); });
    EXPECT_TRUE(released.expired());
    EXPECT_FALSE(QVSessionState::sharedState()->isLoggedIn());
}

TEST_F(SettingsLogOutTest, AReleasedScreenTakesItsAlertDown) {
    selectRow(1, 0);
    home->dismissViewControllerAnimated(false);
    advance(0.5);
    settings.reset();
    stack.reset();

    // Releasing the screen while its alert is up removes the alert window and does not sign the
    // viewer out.
    EXPECT_EQ(alertWindows(), 0U);
    EXPECT_TRUE(QVSessionState::sharedState()->isLoggedIn());
}

}  // namespace
