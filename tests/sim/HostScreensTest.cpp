// What a viewer meets on the built screens, through the host and its scripts.

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/HostRun.h"

namespace {

using lumora::test::echoedStep;
using lumora::test::kFillInNorasRegistration;
using lumora::test::kTypeNorasDetails;
using lumora::test::lastLineWith;
using lumora::test::runHost;
using lumora::test::TemporaryFolder;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// How many lines of `output` hold `text`.
int linesWith(const std::string& output, const std::string& text) {
    int count = 0;
    for (auto at = output.find(text); at != std::string::npos;
         at = output.find(text, output.find('\n', at))) {
        ++count;
    }
    return count;
}

const std::string kOpenEmailLogIn =
    "idle\n"
    "tap #loginButton\n"
    "idle\n"
    "tap #emailFieldView\n"
    "idle\n";

TEST(HostScreensTest, AnAccountToCompleteOpensItsStepWithTheButtonDisabled) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--device phone-small",
                             kOpenEmailLogIn +
                                 "type pending@lumora.test\n"
                                 "key return\n"
                                 "type lumora-pending-4\n"
                                 "key return\n"
                                 "tap #actionButton\n"
                                 "idle\n"
                                 "echo == complete account\n"
                                 "tree\n"
                                 "screenshot complete-account.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto step = echoedStep(run, "complete account");
    EXPECT_THAT(step, HasSubstr("#lastNameTextField")) << run.output;
    EXPECT_THAT(lastLineWith(step, "#actionButton"), EndsWith("\"COMPLETE\" disabled"))
        << run.output;
}

TEST(HostScreensTest, AStepBelowTheCardOnScreenLeavesItsButtonAlone) {
    TemporaryFolder folder;
    // Forgot password with an address typed, then a social account that must be linked: the
    // password field of the linking step focused and left empty.
    const auto run = runHost(folder.path(), "--device phone-small",
                             "idle\n"
                             "tap #loginButton\n"
                             "idle\n"
                             "tap #footerButton\n"
                             "idle\n"
                             "tap #emailFieldView\n"
                             "type ben@elsewhere.test\n"
                             "social binger@lumora.test\n"
                             "tap #facebookLoginButton\n"
                             "idle\n"
                             "tap #passwordFieldView\n"
                             "idle\n"
                             "tapat 160 60\n"
                             "idle\n"
                             "echo == link accounts\n"
                             "tree\n"
                             "screenshot link-accounts.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto step = echoedStep(run, "link accounts");
    EXPECT_THAT(step, HasSubstr("#forgotPasswordTouchArea")) << run.output;
    EXPECT_THAT(lastLineWith(step, "#actionButton"), EndsWith("\"LINK ACCOUNTS\" disabled"))
        << run.output;
}

struct DoubleTapCase {
    const char* name;
    std::string form;
    // Each identity method the button's action calls.
    std::vector<std::string> methods;
};

TEST(HostScreensTest, ASecondTapWhileTheServiceAnswersSendsNothingMore) {
    const std::vector<DoubleTapCase> cases = {
        {"log in",
         kOpenEmailLogIn +
             "type viewer@lumora.test\nkey return\ntype lumora-viewer-1\nkey return\n",
         {"accounts.login"}},
        {"registration",
         "idle\n" + kFillInNorasRegistration + "tap #termsAndConditionsTouchRegion\n",
         {"accounts.isAvailableLoginID", "accounts.initRegistration", "accounts.register"}},
        // START WATCHING: home loads the new viewer's profile once.
        {"account created",
         "idle\n" + kFillInNorasRegistration +
             "tap #termsAndConditionsTouchRegion\ntap #actionButton\nidle\n",
         {"accounts.getAccountInfo"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        const auto run = runHost(folder.path(), "--device phone-small",
                                 test.form +
                                     "tap #actionButton\n"
                                     "tap #actionButton\n"
                                     "idle\n"
                                     "echo == requests\n"
                                     "server requests accounts.\n"
                                     "tree\n");
        // The second tap finds nothing that takes it.
        EXPECT_THAT(run.output, HasSubstr("lumora: error: tap #actionButton:")) << run.output;
        const auto requests = echoedStep(run, "requests");
        for (const auto& method : test.methods) {
            EXPECT_EQ(linesWith(requests, "/" + method + "\""), 1) << method << "\n" << run.output;
        }
        EXPECT_THAT(run.output, Not(HasSubstr("\"Something went wrong. Please try again.\"")));
    }
}

struct ShellCase {
    const char* name;
    std::string arguments;
    // Up to the step looked at ("== after", its tree and a screenshot); then `then`.
    std::string script;
    // Given the run and its step "after".
    std::function<void(const lumora::test::HostRun& run, const std::string& after)> check;
    std::string then;
};

const std::string kSignedInHome =
    "idle\n"
    "tap #okButton\n"
    "wait 1\n";

// A pad's tool open over home as a sheet, then the session ends.
ShellCase signOutOver(const char* name, const char* button) {
    return {name, "--signed-in viewer@lumora.test --device pad",
            kSignedInHome + "tap #" + button + "\nidle\nsignout\nidle\n",
            [](const lumora::test::HostRun&, const std::string& step) {
                // Only the sign-in flow: nothing of the sheet, nor of whose it was.
                EXPECT_THAT(step, HasSubstr("#loginButton"));
                EXPECT_THAT(step, Not(HasSubstr("#closeButton")));
                EXPECT_THAT(step, Not(HasSubstr("Vera Viewer")));
                EXPECT_EQ(linesWith(step, "UIWindow"), 1);
            },
            ""};
}

TEST(HostScreensTest, TheShellShowsOneThingAtATimeAndComesBackWhenAsked) {
    const std::vector<ShellCase> cases = {
        // Nothing retries on its own: one tap on the error reloads home.
        {"home after the connection returns", "--signed-in viewer@lumora.test",
         kSignedInHome + "tap #historyCell\n"
                         "wait 3\n"
                         "network off\n"
                         "tap #exitFullscreenButton\n"
                         "idle\n"
                         "network on\n"
                         "idle\n"
                         "echo == still\n"
                         "tree\n"
                         "tap #retryTappableView\n"
                         "idle\n",
         [](const lumora::test::HostRun& run, const std::string& step) {
             EXPECT_THAT(lastLineWith(echoedStep(run, "still"), "QVLoadingView"),
                         Not(EndsWith("hidden")));
             EXPECT_THAT(lastLineWith(step, "QVLoadingView"), EndsWith("hidden"));
             EXPECT_THAT(lastLineWith(step, "#dashboardCollection"), Not(HasSubstr("alpha")));
             EXPECT_THAT(step, HasSubstr("#historyCell"));
         },
         ""},
        signOutOver("sign out over settings", "settingsButton"),
        signOutOver("sign out over search", "searchButton"),
        signOutOver("sign out over the live list", "livestreamButton"),
        // An out-of-date build signing in for the first time: the update alert first, alone.
        {"update alert before the push prompt",
         "--signed-in viewer@lumora.test --minimum-build 130", "idle\n",
         [](const lumora::test::HostRun&, const std::string& step) {
             EXPECT_THAT(step, HasSubstr("\"Update now\""));
             EXPECT_THAT(step, Not(HasSubstr("#okButton")));
         },
         ""},
        {"push prompt once the update alert is gone",
         "--signed-in viewer@lumora.test --minimum-build 130", "idle\ntap Update now\nidle\n",
         [](const lumora::test::HostRun&, const std::string& step) {
             EXPECT_THAT(step, HasSubstr("#okButton"));
             EXPECT_THAT(step, Not(HasSubstr("\"Update now\"")));
         },
         ""},
        {"update alert back over the push prompt",
         "--signed-in viewer@lumora.test --minimum-build 130",
         "idle\ntap Update now\nidle\nbackground\nforeground\nidle\n",
         [](const lumora::test::HostRun&, const std::string& step) {
             EXPECT_THAT(step, HasSubstr("\"Update now\""));
             EXPECT_THAT(step, Not(HasSubstr("#okButton")));
         },
         ""},
        // A pull held mid-way shows the bar stretched by it (its inner bands half the width
        // less the pull) and the label; released, home reloads.
        {"pull held mid-way", "--signed-in viewer@lumora.test",
         kSignedInHome + "drag #dashboardCollection 0 90 hold\n",
         [](const lumora::test::HostRun& run, const std::string& step) {
             EXPECT_THAT(step, HasSubstr("UIView (0, 0, 97.50, 4)"));
             EXPECT_THAT(lastLineWith(step, "#refreshLabel"), EndsWith("\"Pull to refresh\""));
             EXPECT_EQ(linesWith(echoedStep(run, "released"), "\"/vela-api/v3/dashboard\""), 2);
         },
         "release\nidle\necho == released\nserver requests /dashboard\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        std::string shot = test.name;
        std::replace(shot.begin(), shot.end(), ' ', '-');
        const auto run =
            runHost(folder.path(), test.arguments,
                    test.script + "echo == after\ntree\nscreenshot " + shot + ".png\n" + test.then);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        test.check(run, echoedStep(run, "after"));
        if (HasFailure()) {
            std::cerr << run.output;
            return;
        }
    }
}

TEST(HostScreensTest, TheForgotPasswordLabelStaysAfterAnError) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--device phone-small",
                             kOpenEmailLogIn +
                                 "type viewer@lumora.test\n"
                                 "key return\n"
                                 "type short\n"
                                 "key return\n"
                                 "tap #actionButton\n"
                                 "idle\n"
                                 "echo == error\n"
                                 "tree\n"
                                 "screenshot short-password.png\n"
                                 "tap #forgotPasswordTapArea\n"
                                 "idle\n"
                                 "echo == forgot password\n"
                                 "tree\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto error = echoedStep(run, "error");
    EXPECT_THAT(error, HasSubstr("\"Your password must be at least 6 characters.\""));
    const auto label = lastLineWith(error, "#forgotPasswordLabel");
    EXPECT_THAT(label, HasSubstr("\"Forgot your password? Reset it\"")) << run.output;
    EXPECT_THAT(label, Not(HasSubstr("alpha"))) << run.output;
    EXPECT_THAT(echoedStep(run, "forgot password"), HasSubstr("#facebookLoginButton"));
}

TEST(HostScreensTest, AShowsSynopsisOpensFromItsFirstLoadOnAPhone) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "background\n"
                             "push {\"link\": {\"type\": \"show\", \"showId\": \"night-ward\"}}\n"
                             "idle\n"
                             "tap #moreInformationButton\n"
                             "idle\n"
                             "echo == synopsis\n"
                             "tree\n"
                             "screenshot synopsis.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto sheet = echoedStep(run, "synopsis");
    EXPECT_THAT(sheet, HasSubstr("#showSynopsis")) << run.output;
    EXPECT_THAT(sheet, HasSubstr("#synopsisLabel")) << run.output;
}

TEST(HostScreensTest, TheLiveListClosesWhileItsGuideCannotLoad) {
    for (const char* device : {"phone", "pad"}) {
        SCOPED_TRACE(device);
        TemporaryFolder folder;
        // Past the guide's 30 s in the cache, with no network.
        const auto run =
            runHost(folder.path(), std::string("--signed-in viewer@lumora.test --device ") + device,
                    "idle\n"
                    "tap #okButton\n"
                    "wait 1\n"
                    "network off\n"
                    "wait 31\n"
                    "tap #livestreamButton\n"
                    "wait 1\n"
                    "echo == offline\n"
                    "tree\n"
                    "screenshot live-offline.png\n"
                    "tap #closeButton\n"
                    "wait 1\n"
                    "echo == closed\n"
                    "tree\n");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_THAT(echoedStep(run, "offline"), HasSubstr("#livestreamTableView")) << run.output;
        const auto closed = echoedStep(run, "closed");
        EXPECT_THAT(closed, Not(HasSubstr("#livestreamTableView"))) << run.output;
        EXPECT_THAT(closed, HasSubstr("#dashboardCollection")) << run.output;
    }
}

TEST(HostScreensTest, AGeoblockedViewerClosesThePlayer) {
    TemporaryFolder folder;
    const auto run =
        runHost(folder.path(), "--signed-in viewer@lumora.test --geoblocked --device phone-small",
                "idle\n"
                "tap #okButton\n"
                "wait 1\n"
                "background\n"
                "push {\"link\": {\"type\": \"video\", \"showId\": \"cold-ledger\", "
                "\"videoId\": \"cl-s01e03\"}}\n"
                "wait 2\n"
                "idle\n"
                "echo == geoblocked\n"
                "tree\n"
                "screenshot geoblocked.png\n"
                "tap #exitFullscreenButton\n"
                "wait 1\n"
                "idle\n"
                "echo == closed\n"
                "tree\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto player = echoedStep(run, "geoblocked");
    EXPECT_THAT(player, HasSubstr("#errorView")) << run.output;
    EXPECT_THAT(player, HasSubstr("\"This video isn't available in your region.\"")) << run.output;
    const auto closed = echoedStep(run, "closed");
    EXPECT_THAT(closed, Not(HasSubstr("#videoPlaybackView"))) << run.output;
    EXPECT_THAT(closed, HasSubstr("#showHero")) << run.output;
}

TEST(HostScreensTest, TheScrubberTakesTouchesAgainAfterTheNetworkComesBack) {
    TemporaryFolder folder;
    // Vera stopped "Low Tide" at 20:40; its stream opens with a 16 s pre-roll.
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test --device phone-large",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "tap #historyCell\n"
                             "wait 23\n"
                             "network off\n"
                             "wait 1\n"
                             "echo == offline\n"
                             "tree\n"
                             "network on\n"
                             "wait 4\n"
                             "tap #videoPlaybackView\n"
                             "wait 1\n"
                             "echo == back\n"
                             "tree\n"
                             "screenshot back.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_THAT(lastLineWith(echoedStep(run, "offline"), "#progressSlider"), EndsWith("disabled"))
        << run.output;
    const auto back = echoedStep(run, "back");
    const auto slider = lastLineWith(back, "#progressSlider");
    ASSERT_THAT(slider, Not(testing::IsEmpty())) << run.output;
    EXPECT_THAT(slider, Not(HasSubstr("disabled"))) << run.output;
    EXPECT_THAT(lastLineWith(back, "#elapsedTimeLabel"), HasSubstr("\"20:")) << run.output;
}

}  // namespace

namespace {

// On the smallest phone: the year comes from the wheel the picker draws in the keyboard's place,
// each focused row is brought above the keyboard (a tap on a covered row is refused), the keys of
// the postcode's pad type, and the status bar shows over the card.
TEST(HostScreensTest, AViewerPicksAYearTapsThePostcodesKeysAndSeesEachRowTheyFill) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--device phone-small",
                             "idle\n" + kTypeNorasDetails +
                                 "idle\n"
                                 "echo == picker\n"
                                 "tree\n"
                                 "pick 1985\n"
                                 "pick 1885\n"
                                 "key return\n"
                                 "idle\n"
                                 "tap #postcodeTextField\n"
                                 "tapat 160 379\n"
                                 "tapat 160 541\n"
                                 "tapat 160 541\n"
                                 "tapat 160 541\n"
                                 "echo == keys\n"
                                 "tree\n"
                                 "tap Done\n"
                                 "idle\n"
                                 "drag #contentView 0 -400\n"
                                 "tap #termsAndConditionsTouchRegion\n"
                                 "tap #actionButton\n"
                                 "idle\n"
                                 "echo == account\n"
                                 "account nora@lumora.test\n");
    // Only the year outside the list is refused.
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("lumora: error: pick 1885: the picker has no row \"1885\""));
    EXPECT_EQ(linesWith(run.output, "lumora: error:"), 1) << run.output;
    EXPECT_THAT(echoedStep(run, "picker"), HasSubstr("UIPickerView (0, 44, 320, 216)"));
    const auto keys = echoedStep(run, "keys");
    EXPECT_THAT(keys, HasSubstr("UIStatusBarWindow level 1000 #statusBar (0, 0, 320, 20)"));
    EXPECT_THAT(keys, HasSubstr("UIKeyboardWindow level 10000 (0, 0, 320, 568)"));
    EXPECT_THAT(keys, HasSubstr("UIKeyboardKeysView (0, 44, 320, 216)"));
    const auto account = echoedStep(run, "account");
    EXPECT_THAT(account, HasSubstr("\"birthYear\":1985"));
    EXPECT_THAT(account, HasSubstr("\"zip\":\"2000\""));
}

}  // namespace
