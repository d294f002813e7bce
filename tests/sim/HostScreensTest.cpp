// What a viewer meets on the built screens, through the host and its scripts.

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/HostRun.h"
#include "tests/sim/HostTree.h"

namespace {

using lumora::test::echoedStep;
using lumora::test::HostRun;
using lumora::test::HostTree;
using lumora::test::HostView;
using lumora::test::kFillInNorasRegistration;
using lumora::test::kTypeNorasDetails;
using lumora::test::runHost;
using lumora::test::TemporaryFolder;
using nlohmann::json;
using testing::HasSubstr;
using testing::Not;
using testing::Optional;
using testing::StartsWith;

// How many lines of `output` hold `text`.
int linesWith(const std::string& output, const std::string& text) {
    // Each hit counts once, and the next search starts at that line's newline, so a line holding
    // `text` twice still counts once; a last hit with no newline after it makes the search start
    // at npos, which ends the loop.
    int count = 0;
    for (auto at = output.find(text); at != std::string::npos;
         at = output.find(text, output.find('\n', at))) {
        ++count;
    }
    return count;
}

// Whether some view of `tree` shows a text holding `part`.
bool showsTextWith(const json& tree, const std::string& part) {
    // Views that have no text never match.
    return std::ranges::any_of(HostTree::views(tree), [&](const HostView& view) {
        return view.text && view.text->find(part) != std::string::npos;
    });
}

// The form's action button, titled `title`, is there and disabled.
void expectDisabledAction(const json& tree, const std::string& title) {
    // The button is found by its title, and the id check makes sure that title belongs to the
    // form's action button and not to another view.
    const auto button = HostTree::findText(tree, title);
    ASSERT_TRUE(button) << tree.dump();
    EXPECT_EQ(button->id, "actionButton");
    EXPECT_TRUE(button->disabled);
}

// Opens the e-mail log-in from the landing screen with its e-mail field focused, so the tests'
// first `type` goes into that field.
const std::string kOpenEmailLogIn =
    "idle\n"
    "tap #loginButton\n"
    "idle\n"
    "tap #emailFieldView\n"
    "idle\n";

// A pending account logs in with valid details; the answer opens the step that completes the
// account, showing a last name field and a COMPLETE button that is disabled.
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
                                 "tree --json\n"
                                 "screenshot complete-account.png\n");
    // Status 0 also asserts that no command in the script failed, since any error line makes the
    // run end with status 1.
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto tree = HostTree::expectedOfStep(run, "complete account");
    EXPECT_TRUE(HostTree::find(tree, "lastNameTextField")) << run.output;
    expectDisabledAction(tree, "COMPLETE");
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
                             "tree --json\n"
                             "screenshot link-accounts.png\n");
    // The forgot-password touch area must still be in the tree, and the linking step's button must
    // be disabled while its password is empty.
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto tree = HostTree::expectedOfStep(run, "link accounts");
    EXPECT_TRUE(HostTree::find(tree, "forgotPasswordTouchArea")) << run.output;
    expectDisabledAction(tree, "LINK ACCOUNTS");
}

struct DoubleTapCase {
    const char* name;
    std::string form;
    // Each identity method the button's action calls.
    std::vector<std::string> methods;
};

TEST(HostScreensTest, ASecondTapWhileTheServiceAnswersSendsNothingMore) {
    // Each case fills a form up to the point where #actionButton sends; `methods` lists the
    // identity calls that one tap must send, each exactly once.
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
    // A fresh folder for each case, so no account or session carries over from the last one.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        // The two taps come with no wait between them, so the second arrives while the first call
        // is still being answered; the exit status is not checked because the refused tap is an
        // error line.
        const auto run = runHost(folder.path(), "--device phone-small",
                                 test.form +
                                     "tap #actionButton\n"
                                     "tap #actionButton\n"
                                     "idle\n"
                                     "echo == requests\n"
                                     "server requests accounts.\n"
                                     "tree --json\n");
        // The second tap finds nothing that takes it.
        EXPECT_THAT(run.output, HasSubstr("lumora: error: tap #actionButton:")) << run.output;
        // Only the accounts requests, listed by the server once the screen settles, are looked at.
        const auto requests = echoedStep(run, "requests");
        for (const auto& method : test.methods) {
            // The closing quote after the method name keeps a longer method that starts with the
            // same name from being counted.
            EXPECT_EQ(linesWith(requests, "/" + method + "\""), 1) << method << "\n" << run.output;
        }
        EXPECT_FALSE(HostTree::findText(HostTree::expectedOfStep(run, "requests"),
                                        "Something went wrong. Please try again."));
    }
}

struct ShellCase {
    const char* name;
    std::string arguments;
    // Up to the step looked at ("== after", its tree and a screenshot); then `then`.
    std::string script;
    // Given the run and the tree of its step "after".
    std::function<void(const HostRun& run, const json& after)> check;
    std::string then;
};

// Signed in, the push prompt answered, and a second given for home to load.
const std::string kSignedInHome =
    "idle\n"
    "tap #okButton\n"
    "wait 1\n";

// A pad's tool open over home as a sheet, then the session ends.
ShellCase signOutOver(const char* name, const char* button) {
    // The tool is opened by tapping `button` on a pad, where it comes up as a sheet; the `signout`
    // command then ends the session.
    return {name, "--signed-in viewer@lumora.test --device pad",
            kSignedInHome + "tap #" + button + "\nidle\nsignout\nidle\n",
            [](const HostRun&, const json& tree) {
                // Only the sign-in flow: nothing of the sheet, nor of whose it was.
                EXPECT_TRUE(HostTree::find(tree, "loginButton"));
                EXPECT_FALSE(HostTree::find(tree, "closeButton"));
                EXPECT_FALSE(showsTextWith(tree, "Vera Viewer"));
                // Exactly one UIWindow is left, counted by class name through the projection, so
                // no window of the sheet lingers.
                EXPECT_EQ(std::ranges::count(HostTree::views(tree), std::string("UIWindow"),
                                             &HostView::className),
                          1);
            },
            ""};
}

// Each case runs its script, the `after` step and `then` in a single run, and is checked only once
// that run has ended, so a check can read steps echoed later, as the pull case reads `released`.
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
                         "tree --json\n"
                         "tap #retryTappableView\n"
                         "idle\n",
         [](const HostRun& run, const json& tree) {
             // The `still` step is taken before the retry tap, so a loading view shown there is
             // the error that is waiting for the tap.
             const auto error =
                 HostTree::findClass(HostTree::expectedOfStep(run, "still"), "QVLoadingView");
             ASSERT_TRUE(error);
             EXPECT_FALSE(error->hidden);
             // After the tap, the loading view is hidden, and home is fully opaque with its
             // history row back.
             const auto reloaded = HostTree::findClass(tree, "QVLoadingView");
             ASSERT_TRUE(reloaded);
             EXPECT_TRUE(reloaded->hidden);
             const auto home = HostTree::find(tree, "dashboardCollection");
             ASSERT_TRUE(home);
             EXPECT_EQ(home->alpha, 1);
             EXPECT_TRUE(HostTree::find(tree, "historyCell"));
         },
         ""},
        signOutOver("sign out over settings", "settingsButton"),
        signOutOver("sign out over search", "searchButton"),
        signOutOver("sign out over the live list", "livestreamButton"),
        // An out-of-date build signing in for the first time: the update alert first, alone.
        {"update alert before the push prompt",
         "--signed-in viewer@lumora.test --minimum-build 130", "idle\n",
         [](const HostRun&, const json& tree) {
             // The alert appears alone: the push prompt's OK button is not there yet.
             EXPECT_TRUE(HostTree::findText(tree, "Update now"));
             EXPECT_FALSE(HostTree::find(tree, "okButton"));
         },
         ""},
        {"push prompt once the update alert is gone",
         "--signed-in viewer@lumora.test --minimum-build 130", "idle\ntap Update now\nidle\n",
         [](const HostRun&, const json& tree) {
             // Once Update now is tapped, the push prompt follows and the alert is gone.
             EXPECT_TRUE(HostTree::find(tree, "okButton"));
             EXPECT_FALSE(HostTree::findText(tree, "Update now"));
         },
         ""},
        {"update alert back over the push prompt",
         "--signed-in viewer@lumora.test --minimum-build 130",
         "idle\ntap Update now\nidle\nbackground\nforeground\nidle\n",
         [](const HostRun&, const json& tree) {
             // Back from the background, the alert returns and covers the prompt again, whose
             // button is no longer found.
             EXPECT_TRUE(HostTree::findText(tree, "Update now"));
             EXPECT_FALSE(HostTree::find(tree, "okButton"));
         },
         ""},
        // A pull held mid-way shows the bar stretched by it (its inner bands half the width
        // less the pull) and the label; released, home reloads.
        {"pull held mid-way", "--signed-in viewer@lumora.test",
         kSignedInHome + "drag #dashboardCollection 0 90 hold\n",
         [](const HostRun& run, const json& tree) {
             const auto bar = HostTree::find(tree, "loadingBarView");
             ASSERT_TRUE(bar);
             // Each band is half the screen's width less the 90-point pull, for example 375 / 2 −
             // 90 = 97.5 on the default phone.
             const CGFloat band = HostTree::screen(tree).size.width / 2 - 90;
             EXPECT_TRUE(std::ranges::any_of(
                 HostTree::views(*bar->node),
                 [&](const HostView& view) { return view.frame.size.width == band; }))
                 << bar->node->dump();
             const auto label = HostTree::find(tree, "refreshLabel");
             ASSERT_TRUE(label);
             EXPECT_EQ(label->text, "Pull to refresh");
             // Two dashboard requests are expected: the first load and the reload after release,
             // echoed under `released` by `then`.
             EXPECT_EQ(linesWith(echoedStep(run, "released"), "\"/vela-api/v3/dashboard\""), 2);
         },
         "release\nidle\necho == released\nserver requests /dashboard\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        // Screenshot names take hyphens for spaces, as in pull-held-mid-way.png.
        std::string shot = test.name;
        std::replace(shot.begin(), shot.end(), ' ', '-');
        const auto run = runHost(
            folder.path(), test.arguments,
            test.script + "echo == after\ntree --json\nscreenshot " + shot + ".png\n" + test.then);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        test.check(run, HostTree::expectedOfStep(run, "after"));
        // Stops at the first failing case and prints its whole output, so later cases do not bury
        // it.
        if (HasFailure()) {
            std::cerr << run.output;
            return;
        }
    }
}

// A too-short password is refused with its message, while the forgot-password label keeps its text
// and stays shown; its tap area still leads to a screen with #facebookLoginButton.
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
                                 "tree --json\n"
                                 "screenshot short-password.png\n"
                                 "tap #forgotPasswordTapArea\n"
                                 "idle\n"
                                 "echo == forgot password\n"
                                 "tree --json\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto error = HostTree::expectedOfStep(run, "error");
    EXPECT_TRUE(HostTree::findText(error, "Your password must be at least 6 characters."))
        << run.output;
    const auto label = HostTree::find(error, "forgotPasswordLabel");
    ASSERT_TRUE(label) << run.output;
    EXPECT_EQ(label->text, "Forgot your password? Reset it");
    EXPECT_TRUE(label->shown);
    EXPECT_TRUE(
        HostTree::find(HostTree::expectedOfStep(run, "forgot password"), "facebookLoginButton"));
}

// A show link pushed while the app is in the background opens the show page on its first load, and
// the more-information button then opens the synopsis.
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

// On both a phone and a pad, the live list opens its table even with no network, and its close
// button takes the viewer back to home.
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
                    "tree --json\n"
                    "screenshot live-offline.png\n"
                    "tap #closeButton\n"
                    "wait 1\n"
                    "echo == closed\n"
                    "tree --json\n");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_TRUE(HostTree::find(HostTree::expectedOfStep(run, "offline"), "livestreamTableView"))
            << run.output;
        const auto closed = HostTree::expectedOfStep(run, "closed");
        EXPECT_FALSE(HostTree::find(closed, "livestreamTableView")) << run.output;
        EXPECT_TRUE(HostTree::find(closed, "dashboardCollection")) << run.output;
    }
}

// A geoblocked video opened from a push shows the player with the region message in a visible
// error view; leaving full screen closes the player and returns to the show page's hero.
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
                "tree --json\n"
                "screenshot geoblocked.png\n"
                "tap #exitFullscreenButton\n"
                "wait 1\n"
                "idle\n"
                "echo == closed\n"
                "tree --json\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto player = HostTree::expectedOfStep(run, "geoblocked");
    EXPECT_TRUE(HostTree::find(player, "videoPlaybackView")) << run.output;
    const auto error = HostTree::find(player, "errorView");
    ASSERT_TRUE(error) << run.output;
    EXPECT_FALSE(error->hidden);
    EXPECT_TRUE(HostTree::findText(player, "This video isn't available in your region."))
        << run.output;
    const auto closed = HostTree::expectedOfStep(run, "closed");
    EXPECT_FALSE(HostTree::find(closed, "videoPlaybackView")) << run.output;
    EXPECT_TRUE(HostTree::find(closed, "showHero")) << run.output;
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
                             "tree --json\n"
                             "network on\n"
                             "wait 4\n"
                             "tap #videoPlaybackView\n"
                             "wait 1\n"
                             "echo == back\n"
                             "tree --json\n"
                             "screenshot back.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The slider as it stood 1 s after the network went off.
    const auto offline = HostTree::find(HostTree::expectedOfStep(run, "offline"), "progressSlider");
    ASSERT_TRUE(offline) << run.output;
    EXPECT_TRUE(offline->disabled);
    const auto back = HostTree::expectedOfStep(run, "back");
    const auto slider = HostTree::find(back, "progressSlider");
    ASSERT_TRUE(slider) << run.output;
    EXPECT_FALSE(slider->disabled);
    const auto elapsed = HostTree::find(back, "elapsedTimeLabel");
    ASSERT_TRUE(elapsed) << run.output;
    // Optional requires the label to have text, and that text must start with 20: once playback
    // resumes.
    EXPECT_THAT(elapsed->text, Optional(StartsWith("20:")));
}

}  // namespace

namespace {

// On the smallest phone: the year comes from the wheel the picker draws in the keyboard's place
// (typing there is refused), each focused row is brought above the keyboard (a tap on a covered row
// is refused), the keys of the postcode's pad type, and the status bar shows over the card.
TEST(HostScreensTest, AViewerPicksAYearTapsThePostcodesKeysAndSeesEachRowTheyFill) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--device phone-small",
                             "idle\n" + kTypeNorasDetails +
                                 "idle\n"
                                 "echo == picker\n"
                                 "tree --json\n"
                                 "pick 1985\n"
                                 "pick 1885\n"
                                 "type 99999999999999999999\n"
                                 "key return\n"
                                 "idle\n"
                                 "tap #postcodeTextField\n"
                                 "tapat 160 379\n"
                                 "tapat 160 541\n"
                                 "tapat 160 541\n"
                                 "tapat 160 541\n"
                                 "echo == keys\n"
                                 "tree --json\n"
                                 "tap Done\n"
                                 "idle\n"
                                 "drag #contentView 0 -400\n"
                                 "tap #termsAndConditionsTouchRegion\n"
                                 "tap #actionButton\n"
                                 "idle\n"
                                 "echo == account\n"
                                 "account nora@lumora.test\n");
    // Only the year outside the list, and typing where the wheel is, are refused.
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("lumora: error: pick 1885: the picker has no row \"1885\""));
    EXPECT_THAT(run.output,
                HasSubstr("lumora: error: type (the text is not shown): the field in "
                          "focus shows its own input view (a picker), not the keyboard"));
    // Exactly two error lines, so the 20-digit `type` over the picker is the only refused `type`,
    // and every tap on the pad's keys went through.
    EXPECT_EQ(linesWith(run.output, "lumora: error:"), 2) << run.output;
    // The wheel where the keys show later, across the foot of the screen; the status bar over
    // all but the keyboard.
    const auto picker =
        HostTree::findClass(HostTree::expectedOfStep(run, "picker"), "UIPickerView");
    ASSERT_TRUE(picker) << run.output;
    const auto keysTree = HostTree::expectedOfStep(run, "keys");
    const CGRect screen = HostTree::screen(keysTree);
    // HostTree::window is given 10000 here and 1000 for the status bar below; the test expects the
    // keyboard's window at one and the status bar's at the other. The keyboard's window fills the
    // screen, while its keys sit across the bottom.
    const auto keyboard = HostTree::window(keysTree, 10000);
    const auto keys = HostTree::findClass(keysTree, "UIKeyboardKeysView");
    ASSERT_TRUE(keyboard && keys) << run.output;
    EXPECT_EQ(keyboard->className, "UIKeyboardWindow");
    EXPECT_EQ(keyboard->frame, screen);
    EXPECT_EQ(keys->onScreen.size.width, screen.size.width);
    EXPECT_EQ(CGRectGetMaxY(keys->onScreen), CGRectGetMaxY(screen));
    // The picker, taken before the postcode field was focused, had exactly the rectangle the keys
    // have now, so it stood in the keyboard's place.
    EXPECT_EQ(picker->onScreen, keys->onScreen);
    const auto statusBar = HostTree::window(keysTree, 1000);
    ASSERT_TRUE(statusBar) << run.output;
    EXPECT_EQ(statusBar->id, "statusBar");
    // A bar 20 points tall across the top of the screen.
    EXPECT_EQ(statusBar->frame, CGRectMake(0, 0, screen.size.width, 20));
    const auto account = echoedStep(run, "account");
    // The saved account holds the picked year 1985 rather than the refused 1885, and the postcode
    // that the taps on the pad typed.
    EXPECT_THAT(account, HasSubstr("\"birthYear\":1985"));
    EXPECT_THAT(account, HasSubstr("\"zip\":\"2000\""));
}

}  // namespace

namespace {

// Whether the status bar's window is among a tree's windows.
bool showsStatusBar(const json& tree) {
    // True only when the window HostTree finds for 1000 exists and carries the status bar's id.
    const auto bar = HostTree::window(tree, 1000);
    return bar && bar->id == "statusBar";
}

struct SearchBackCase {
    const char* device;
    // Return puts the keyboard away before the result is tapped.
    bool keyboardPutAway;
};

}  // namespace

// A show page opened from search hides the status bar; back on search it shows again at once,
// with or without the keyboard up when the result was tapped.
TEST(HostScreensTest, TheStatusBarComesBackToSearchFromAShowPage) {
    // On phone-small the keyboard is still up when the result is tapped; on phone, return puts it
    // away first.
    for (const auto& [device, keyboardPutAway] :
         {SearchBackCase{"phone-small", false}, SearchBackCase{"phone", true}}) {
        SCOPED_TRACE(std::string(device) + (keyboardPutAway ? ", keyboard put away" : ""));
        TemporaryFolder folder;
        const auto run =
            runHost(folder.path(), std::string("--signed-in viewer@lumora.test --device ") + device,
                    std::string("idle\n"
                                "tap #okButton\n"
                                "wait 1\n"
                                "tap #searchButton\n"
                                "idle\n"
                                "tap #searchTextField\n"
                                "idle\n"
                                "type harb\n") +
                        (keyboardPutAway ? "key return\n" : "") +
                        "idle\n"
                        "echo == search\n"
                        "tree --json\n"
                        "tap Harbour Lights\n"
                        "idle\n"
                        "echo == show page\n"
                        "tree --json\n"
                        "tap #backButton\n"
                        "echo == back\n"
                        "tree --json\n"
                        "wait 5\n"
                        "echo == later\n"
                        "tree --json\n");
        // The `back` tree is taken right after the back tap with no idle, so the bar must be back
        // at once; `later` checks that it is still there 5 s on.
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_TRUE(showsStatusBar(HostTree::expectedOfStep(run, "search"))) << run.output;
        const auto page = HostTree::expectedOfStep(run, "show page");
        EXPECT_TRUE(HostTree::find(page, "backButton")) << run.output;
        EXPECT_FALSE(showsStatusBar(page)) << run.output;
        EXPECT_TRUE(showsStatusBar(HostTree::expectedOfStep(run, "back"))) << run.output;
        EXPECT_TRUE(showsStatusBar(HostTree::expectedOfStep(run, "later"))) << run.output;
    }
}

// A show page over home hides the status bar through the stack that carries it, on every
// device; closed, the page gives it back.
TEST(HostScreensTest, AShowPageOverHomeHidesTheStatusBarUntilItCloses) {
    // The same on both phone sizes and on a pad, with the page opened from a web link to the show.
    for (const char* device : {"phone-small", "phone", "pad"}) {
        SCOPED_TRACE(device);
        TemporaryFolder folder;
        const auto run =
            runHost(folder.path(), std::string("--signed-in viewer@lumora.test --device ") + device,
                    "idle\n"
                    "tap #okButton\n"
                    "wait 1\n"
                    "echo == home\n"
                    "tree --json\n"
                    "openurl https://www.vela.example/shows/drama/night-ward\n"
                    "idle\n"
                    "echo == show page\n"
                    "tree --json\n"
                    "tap #closeButton\n"
                    "idle\n"
                    "echo == closed\n"
                    "tree --json\n");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_TRUE(showsStatusBar(HostTree::expectedOfStep(run, "home"))) << run.output;
        const auto page = HostTree::expectedOfStep(run, "show page");
        EXPECT_TRUE(HostTree::find(page, "closeButton")) << run.output;
        EXPECT_FALSE(showsStatusBar(page)) << run.output;
        const auto closed = HostTree::expectedOfStep(run, "closed");
        // Checking that closeButton is gone makes sure the `closed` tree was taken after the page
        // had left.
        EXPECT_FALSE(HostTree::find(closed, "closeButton")) << run.output;
        EXPECT_TRUE(showsStatusBar(closed)) << run.output;
    }
}

// A landscape-only player over a portrait screen on a phone: the screen underneath keeps its
// portrait layout while the player slides up over it and while it slides down, and shows as it
// was once the player has gone.
TEST(HostScreensTest, APlayerSlidesOverThePortraitScreenWithoutTurningIt) {
    struct Case {
        const char* name;
        const char* open;
        const char* close;
        // A view of the screen underneath.
        const char* underneath;
    };
    // Each case opens a player over a portrait screen and then closes it; `underneath` names a
    // view of that screen to measure.
    const Case cases[] = {
        {"the live list", "tap #livestreamButton\nidle\ntap #showLabel\n",
         "tapat 100 300\nwait 0.5\ntap #doneButton\n", "livestreamTableView"},
        {"a show page",
         "openurl https://www.vela.example/shows/drama/night-ward\nidle\ntap "
         "#watchLatestEpisodeButton\n",
         "tap #videoPlaybackView\nwait 0.5\ntap #exitFullscreenButton\n", "showCollectionView"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        // Trees are taken 0.05 s and 0.2 s into the slide up, after 5 s of play, 0.1 s into the
        // slide down, and once everything is idle.
        const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test --device phone",
                                 std::string("idle\n"
                                             "tap #okButton\n"
                                             "wait 1\n") +
                                     c.open +
                                     "wait 0.05\n"
                                     "echo == sliding up\n"
                                     "tree --json\n"
                                     "wait 0.15\n"
                                     "echo == further up\n"
                                     "tree --json\n"
                                     "wait 5\n"
                                     "echo == playing\n"
                                     "tree --json\n" +
                                     c.close +
                                     "wait 0.1\n"
                                     "echo == sliding down\n"
                                     "tree --json\n"
                                     "idle\n"
                                     "echo == gone\n"
                                     "tree --json\n");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        // While the player is up, the screen underneath is out of the window.
        for (const char* step : {"sliding up", "further up", "sliding down", "gone"}) {
            SCOPED_TRACE(step);
            const auto tree = HostTree::expectedOfStep(run, step);
            const auto underneath = HostTree::find(tree, c.underneath);
            ASSERT_TRUE(underneath) << run.output;
            // 375 is the phone's portrait width, so the screen underneath was never laid out at
            // 667.
            EXPECT_EQ(underneath->frame.size.width, 375) << "laid out in portrait";
        }
        // Partway up, the screen itself is already 667 wide, turned to landscape for the player.
        EXPECT_EQ(HostTree::screen(HostTree::expectedOfStep(run, "further up")).size.width, 667);
        // Closing turns the screen back at once: no landscape frame as the player slides down.
        EXPECT_EQ(HostTree::screen(HostTree::expectedOfStep(run, "sliding down")).size.width, 375);
        EXPECT_EQ(HostTree::screen(HostTree::expectedOfStep(run, "gone")).size.width, 375);
    }
}
