/*
 * Runs the host program on command scripts and checks what it prints: its exit status, the JSON
 * view trees that "tree --json" prints, lines from commands such as account, server and
 * lockscreen, and the screenshot files under the run folder's shots directory. Scripts mark points
 * with "echo == name" so a later tree can be fetched by that step name. As these tests expect, a
 * failed command prints one error line and the script goes on, leaving status 1, while a refused
 * start-up option or an unknown user gives a non-zero status before any tree is printed.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <date/date.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/CGGeometry.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/HostRun.h"
#include "tests/sim/HostTree.h"

namespace {

using lumora::test::echoedStep;
using lumora::test::HostTree;
using lumora::test::kFillInNorasRegistration;
using lumora::test::runHost;
using lumora::test::TemporaryFolder;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::Optional;
using testing::StartsWith;

// Whether each of `parts` occurs in `text` after the one before it.
testing::AssertionResult appearInOrder(const std::string& text,
                                       const std::vector<std::string>& parts) {
    // The search resumes just past the end of the last match, so each part must occur on its own.
    // For example, the parts "ab" then "b" fail on "ab", because the search for "b" starts at
    // offset 2.
    std::size_t at = 0;
    for (const auto& part : parts) {
        const std::size_t found = text.find(part, at);
        if (found == std::string::npos) {
            return testing::AssertionFailure() << "no " << part << " after offset " << at;
        }
        at = found + part.size();
    }
    return testing::AssertionSuccess();
}

// Whether the first view with `id` in `tree` holds one showing exactly `text`.
bool holdsText(const nlohmann::json& tree, const std::string& id, const std::string& text) {
    // Only the first view with the id is searched, so a matching text inside a later view with the
    // same id does not count.
    const auto container = HostTree::find(tree, id);
    return container && HostTree::findText(*container->node, text);
}

TEST(HostEndToEndTest, AScriptDrivesTheAppToTheSignInFlow) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--device phone-small",
                             "# a new installation\n"
                             "idle\n"
                             "tree --json\n"
                             "screenshot first.png\n"
                             "quit\n"
                             "tree --json\n");
    // Every command succeeds, so the status is 0.
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto trees = HostTree::all(run.output);
    // quit ends the script, so the second tree --json never runs and exactly one tree is expected.
    ASSERT_EQ(trees.size(), 1u) << "nothing runs after quit\n" << run.output;
    const auto& tree = trees.front();
    EXPECT_TRUE(HostTree::find(tree, "logoImageView")) << run.output;
    // The launch screen's logo, at its size for the smallest phone.
    const auto logo = HostTree::find(tree, "blueLogoImageView");
    ASSERT_TRUE(logo) << run.output;
    EXPECT_EQ(logo->frame.size.width, 152);
    EXPECT_EQ(logo->frame.size.height, 30);
    // The logo's on-screen rectangle must lie inside the screen rectangle the same tree reports.
    EXPECT_TRUE(lumora::test::liesWithin(logo->onScreen, HostTree::screen(tree)));
    const auto pages = HostTree::find(tree, "pageView");
    ASSERT_TRUE(pages) << run.output;
    EXPECT_EQ(pages->className, "UIScrollView");
    EXPECT_TRUE(HostTree::findText(tree, "New here? GET STARTED")) << run.output;
    EXPECT_FALSE(HostTree::find(tree, "dashboardCollection"));
    // A screenshot name is a file inside the shots folder of the run folder.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "shots" / "first.png"));
    EXPECT_THAT(run.output, HasSubstr("screenshot: "));
}

TEST(HostEndToEndTest, IdleWaitsForAnOpenedShowsPicturesToArrive) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #okButton\n"
                             "idle\n"
                             "tap #heroCell\n"
                             "idle\n"
                             "echo opened\n"
                             "server requests /images/shows/harbour-lights/\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // Only the output after the echo is searched, so requests made before the show opened cannot
    // satisfy the check. If the echo never printed, find gives npos and substr throws, which fails
    // the test.
    const auto opened = run.output.substr(run.output.find("opened\n"));
    // The page was laid out and its hero's picture fetched before `idle` returned.
    EXPECT_THAT(opened, HasSubstr("/images/shows/harbour-lights/show-hero.jpg"));
}

TEST(HostEndToEndTest, AFreshInstallSignsInWithASampleSocialAccountAndReachesHome) {
    TemporaryFolder folder;
    // Without flags the app starts signed out, from the first screen a new installation shows.
    const auto run = runHost(folder.path(), "",
                             "idle\n"
                             "tap #loginButton\n"
                             "idle\n"
                             "social cancel\n"
                             "tap #logInWithFacebookButton\n"
                             "idle\n"
                             "echo == cancelled\n"
                             "tree --json\n"
                             "social viewer@lumora.test\n"
                             "tap #logInWithFacebookButton\n"
                             "idle\n"
                             "echo == signed in\n"
                             "tree --json\n"
                             "social fail\n");
    // Only the last command fails.
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    // The tree printed under the step marked "echo == cancelled": the cancelled sign-in must leave
    // the viewer on the sign-in screen, without the home screen's collection.
    const auto cancelled = HostTree::expectedOfStep(run, "cancelled");
    EXPECT_TRUE(HostTree::find(cancelled, "logInWithFacebookButton")) << run.output;
    EXPECT_FALSE(HostTree::find(cancelled, "dashboardCollection")) << run.output;
    EXPECT_TRUE(HostTree::find(HostTree::expectedOfStep(run, "signed in"), "dashboardCollection"))
        << run.output;
    // `social fail` is refused by the social command itself. That error is the only one in the run
    // and makes the status 1.
    EXPECT_THAT(run.output, HasSubstr("lumora: error: social fail: social needs"));
}

// Reads the whole file as bytes. A file that does not exist gives an empty string, which the
// caller treats as a failure.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// While the sign-in waits, four shots are taken 0.3 s apart. Each must differ from the next, so
// the pending state is drawn as moving rather than still.
TEST(HostEndToEndTest, APendingSocialSignInIsDrawnMovingUntilTheNetworkAnswers) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--quit-when-done --device phone-small",
                             "idle\n"
                             "tap #loginButton\n"
                             "idle\n"
                             "tap #logInWithFacebookButton\n"
                             "wait 0.5\n"
                             "screenshot pending-1.png\n"
                             "wait 0.3\n"
                             "screenshot pending-2.png\n"
                             "wait 0.3\n"
                             "screenshot pending-3.png\n"
                             "wait 0.3\n"
                             "screenshot pending-4.png\n"
                             "social viewer@lumora.test\n"
                             "idle\n"
                             "tree --json\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    std::vector<std::string> shots;
    for (int shot = 1; shot <= 4; ++shot) {
        shots.push_back(
            fileBytes(folder.path() / "shots" / ("pending-" + std::to_string(shot) + ".png")));
        // An empty string means the shot was not written; the assertion stops the test at the
        // first shot that is missing.
        ASSERT_FALSE(shots.back().empty()) << shot;
    }
    // Only neighbouring shots are compared, so shots 1 and 3 may be identical.
    for (std::size_t shot = 1; shot < shots.size(); ++shot) {
        EXPECT_TRUE(shots[shot - 1] != shots[shot]) << "shots " << shot << " and " << shot + 1;
    }
    // The network's answer ends the wait.
    const auto home = HostTree::after(run.output, "");
    ASSERT_TRUE(home) << run.output;
    EXPECT_TRUE(HostTree::find(*home, "dashboardCollection")) << run.output;
}

// The line the `account` command printed for `email` after the `count`th time (0-based).
std::string accountLine(const std::string& output, const std::string& email, int count) {
    // Reaches the occurrence numbered `count` by stepping past each earlier prefix. With count 2,
    // two matches are skipped and the text after the third is returned up to the end of its line.
    // Fewer matches give an empty string.
    const std::string prefix = "account " + email + ": ";
    std::size_t at = 0;
    for (int seen = 0;; ++seen) {
        at = output.find(prefix, at);
        if (at == std::string::npos) {
            return {};
        }
        if (seen == count) {
            break;
        }
        at += prefix.size();
    }
    const auto start = at + prefix.size();
    // When no newline follows, find gives npos and substr takes the rest of the output.
    return output.substr(start, output.find('\n', start) - start);
}

TEST(HostEndToEndTest, ANewViewerRegistersByEmailSignsOutAndLogsInAgain) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--quit-when-done --device phone-small",
                             "idle\n"
                             "account nora@lumora.test\n" +
                                 kFillInNorasRegistration +
                                 "screenshot registration.png\n"
                                 "tap #termsAndConditionsTouchRegion\n"
                                 "tap #actionButton\n"
                                 "idle\n"
                                 "echo == created\n"
                                 "tree --json\n"
                                 "screenshot account-created.png\n"
                                 "account nora@lumora.test\n"
                                 "tap #actionButton\n"
                                 "idle\n"
                                 "echo == home\n"
                                 "tree --json\n"
                                 "signout\n"
                                 "idle\n"
                                 "account nora@lumora.test\n"
                                 "tap #loginButton\n"
                                 "idle\n"
                                 "tap #emailFieldView\n"
                                 "idle\n"
                                 "type nora@lumora.test\n"
                                 "key return\n"
                                 "type lumora-nora-3\n"
                                 "key return\n"
                                 "tap #actionButton\n"
                                 "idle\n"
                                 "echo == logged in\n"
                                 "tree --json\n"
                                 "account nora@lumora.test\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_TRUE(HostTree::findText(HostTree::expectedOfStep(run, "created"), "Welcome, Nora!"))
        << run.output;
    EXPECT_TRUE(HostTree::find(HostTree::expectedOfStep(run, "home"), "dashboardCollection"))
        << run.output;
    // Home again after signing out and logging in by e-mail.
    EXPECT_TRUE(HostTree::find(HostTree::expectedOfStep(run, "logged in"), "dashboardCollection"))
        << run.output;
    // The identity service's record at each step: none before; registered by e-mail with the
    // typed profile and a live session; no session after signing out; one again after logging in.
    EXPECT_EQ(accountLine(run.output, "nora@lumora.test", 0), "null");
    // The script prints the account four times: before registering (index 0), right after the
    // account is created (1), after signing out (2) and after logging in again (3).
    const auto registered =
        nlohmann::json::parse(accountLine(run.output, "nora@lumora.test", 1), nullptr, false);
    // Parsing without exceptions turns bad text into a discarded value, so this assertion fails
    // cleanly instead of throwing.
    ASSERT_TRUE(registered.is_object()) << run.output;
    EXPECT_EQ(registered["registered"], true);
    EXPECT_EQ(registered["loginProvider"], "site");
    EXPECT_EQ(registered["liveSessions"], 1);
    EXPECT_EQ(registered["profile"]["firstName"], "Nora");
    EXPECT_EQ(registered["profile"]["lastName"], "Newman");
    EXPECT_TRUE(registered["profile"]["birthYear"].is_number());
    EXPECT_EQ(registered["data"]["terms"], true);
    EXPECT_EQ(registered["data"]["third_party_share"], true);
    // The password the script typed must not appear anywhere in the stored record.
    EXPECT_THAT(registered.dump(), Not(HasSubstr("lumora-nora-3")));
    const auto signedOut =
        nlohmann::json::parse(accountLine(run.output, "nora@lumora.test", 2), nullptr, false);
    EXPECT_EQ(signedOut["liveSessions"], 0) << run.output;
    const auto loggedIn =
        nlohmann::json::parse(accountLine(run.output, "nora@lumora.test", 3), nullptr, false);
    EXPECT_EQ(loggedIn["liveSessions"], 1) << run.output;
}

TEST(HostEndToEndTest, ASignedInUserReachesHomeWhereAPushOpensItsShow) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #nowhere\n"
                             "background\n"
                             "push {\"link\": {\"type\": \"show\", \"showId\": \"night-ward\"}}\n"
                             "idle\n"
                             "tree --json\n"
                             "wait lots\n"
                             "frobnicate\n");
    // Three commands failed, each with one line, and the run went on.
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    // The tap names an id that no view has. It fails, and the background and push commands after
    // it still run.
    EXPECT_THAT(run.output, HasSubstr("lumora: error: tap #nowhere: nothing on screen"));
    // Only the start of this error is checked, because the rest of it is left open.
    EXPECT_THAT(run.output, HasSubstr("lumora: error: wait lots:"));
    EXPECT_THAT(run.output, HasSubstr("lumora: error: frobnicate: unknown command"));
    const auto tree = HostTree::after(run.output, "");
    ASSERT_TRUE(tree) << run.output;
    EXPECT_TRUE(HostTree::find(*tree, "dashboardCollection")) << run.output;
    // The linked show's page over the home screen.
    EXPECT_TRUE(HostTree::find(*tree, "showHero")) << run.output;
    // The show comes from the pushed link's showId, which the app opened after being sent to the
    // background.
    EXPECT_TRUE(HostTree::findText(*tree, "Night Ward")) << run.output;
}

TEST(HostEndToEndTest, ASignedInViewerSearchesFromTheHomeScreen) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "tap #searchButton\n"
                             "idle\n"
                             "tap #searchTextField\n"
                             "type nig\n"
                             "idle\n"
                             "echo == results\n"
                             "tree --json\n"
                             // Opens the result, comes back to search, then plays a channel.
                             "tap Night Ward\n"
                             "wait 2\n"
                             "echo == show\n"
                             "tree --json\n"
                             "screenshot show.png\n"
                             "tap #closeButton\n"
                             "wait 1\n"
                             "tap #searchButton\n"
                             "idle\n"
                             "tap #searchTextField\n"
                             "idle\n"
                             "echo == recent\n"
                             "tree --json\n"
                             "screenshot recent.png\n"
                             "tap #closeButton\n"
                             "wait 1\n"
                             "tap #livestreamButton\n"
                             "idle\n"
                             "echo == live\n"
                             "tree --json\n"
                             "screenshot live.png\n"
                             "tap #showLabel\n"
                             "wait 2\n"
                             "echo == player\n"
                             "tree --json\n"
                             "screenshot player.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The typed text finds its show among the results the table lays out.
    const auto result = HostTree::find(HostTree::expectedOfStep(run, "results"), "showTitleLabel");
    ASSERT_TRUE(result) << run.output;
    EXPECT_EQ(result->text, "Night Ward");
    // The show page of the result.
    const auto name = HostTree::find(HostTree::expectedOfStep(run, "show"), "showHero.name");
    ASSERT_TRUE(name) << run.output;
    EXPECT_EQ(name->text, "Night Ward");
    // Back on search, the show heads the recent searches.
    const auto searches = HostTree::expectedOfStep(run, "recent");
    // The search is limited to the recent-searches cell, so "Night Ward" appearing elsewhere on
    // the screen cannot satisfy the check.
    const auto recent = HostTree::findClass(searches, "QVSearchRecentShowsTableViewCell");
    ASSERT_TRUE(recent) << run.output;
    EXPECT_TRUE(HostTree::findText(*recent->node, "Night Ward")) << run.output;
    // The channels on air, then a channel's live player.
    const auto channels = HostTree::expectedOfStep(run, "live");
    const auto live = HostTree::find(channels, "livestreamTableView");
    ASSERT_TRUE(live) << run.output;
    // The channel cell is looked for inside the live table only, and its label inside that cell.
    const auto channel = HostTree::findClass(*live->node, "QVLivestreamTableViewCell");
    ASSERT_TRUE(channel) << run.output;
    EXPECT_TRUE(HostTree::find(*channel->node, "showLabel")) << run.output;
    const auto player = HostTree::expectedOfStep(run, "player");
    EXPECT_TRUE(HostTree::findClass(player, "AVPlayerView")) << run.output;
    EXPECT_TRUE(HostTree::find(player, "doneButton")) << run.output;
}

// Four delete keys clear the four-letter first name the sample viewer starts with before the new
// name is typed. The drag brings the save button into view.
TEST(HostEndToEndTest, AViewerRenamesThemselvesReadsHelpAndSignsOut) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "tap #settingsButton\n"
                             "idle\n"
                             "tap Edit profile\n"
                             "idle\n"
                             "tap #profile.firstName\n"
                             "key delete\n"
                             "key delete\n"
                             "key delete\n"
                             "key delete\n"
                             "type Verity\n"
                             "screenshot profile.png\n"
                             "key return\n"
                             "drag #pluginView 0 -400\n"
                             "wait 1\n"
                             "tap #saveButton\n"
                             "idle\n"
                             "echo == settings\n"
                             "tree --json\n"
                             "screenshot settings.png\n"
                             "tap Help\n"
                             "idle\n"
                             "echo == help\n"
                             "tree --json\n"
                             "screenshot help.png\n"
                             "tap #backButton\n"
                             "wait 1\n"
                             "tap Log out\n"
                             "wait 1\n"
                             "tap #primaryButton\n"
                             "idle\n"
                             "echo == signed out\n"
                             "tree --json\n"
                             "screenshot signed-out.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // Settings greets the viewer by the new name, and nothing shows the old one.
    const auto settings = HostTree::expectedOfStep(run, "settings");
    const auto greeting = HostTree::find(settings, "usernameLabel");
    ASSERT_TRUE(greeting) << run.output;
    EXPECT_EQ(greeting->text, "Verity Viewer");
    // Every view in the settings tree is checked, with views that have no text counting as empty.
    for (const auto& view : HostTree::views(settings)) {
        EXPECT_THAT(view.text.value_or(""), Not(HasSubstr("Vera Viewer")));
    }
    // The help page in its container.
    const auto help = HostTree::expectedOfStep(run, "help");
    const auto title = HostTree::find(help, "titleLabel");
    ASSERT_TRUE(title) << run.output;
    EXPECT_EQ(title->text, "Help");
    EXPECT_TRUE(HostTree::find(help, "webView")) << run.output;
    // Signed out: the sign-in flow.
    EXPECT_TRUE(
        HostTree::findText(HostTree::expectedOfStep(run, "signed out"), "New here? GET STARTED"))
        << run.output;
}

TEST(HostEndToEndTest, ASignedInViewerFindsTheirHomeScreen) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test --device phone-large",
                             "idle\n"
                             "echo == top\n"
                             "tree --json\n"
                             "screenshot home.png\n"
                             "drag #dashboardCollection 0 -500\n"
                             "idle\n"
                             "echo == scrolled\n"
                             "tree --json\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The header bar, the hero and the viewer's videos to finish at the top; the service's
    // sections further down.
    const auto top = HostTree::expectedOfStep(run, "top");
    EXPECT_TRUE(HostTree::find(top, "headerView")) << run.output;
    // Each check looks inside the first cell with the id, so the title must be in the hero cell
    // itself, not just somewhere on the screen.
    EXPECT_TRUE(holdsText(top, "heroCell", "Harbour Lights")) << run.output;
    EXPECT_TRUE(HostTree::findText(top, "FINISH WATCHING")) << run.output;
    EXPECT_TRUE(holdsText(top, "historyCell", "Low Tide")) << run.output;
    const auto scrolled = HostTree::expectedOfStep(run, "scrolled");
    // These sections are checked only after the drag, in the tree printed under the "scrolled"
    // step.
    EXPECT_TRUE(HostTree::findText(scrolled, "NEW THIS WEEK")) << run.output;
    EXPECT_TRUE(HostTree::find(scrolled, "showTile")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "shots" / "home.png"));
}

// The width of the first finish-watching bar in each tree the run printed that has one.
std::vector<double> progressBarWidths(const std::string& output) {
    // Trees without the bar are skipped, so there may be fewer widths than trees; the caller needs
    // one from before playback and one from after.
    std::vector<double> widths;
    for (const auto& tree : HostTree::all(output)) {
        if (const auto bar = HostTree::find(tree, "historyCell.progressBar")) {
            widths.push_back(bar->frame.size.width);
        }
    }
    return widths;
}

TEST(HostEndToEndTest, AVideoOfTheFinishWatchingStripResumesAfterItsPreRollAndMovesItsBar) {
    TemporaryFolder folder;
    // Vera stopped "Low Tide" at 20:40; its stream opens with a 16 s pre-roll.
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test --device phone-large",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "tree --json\n"
                             "tap #historyCell\n"
                             "wait 23\n"
                             "echo == playing\n"
                             "tree --json\n"
                             "screenshot playing.png\n"
                             "tap #videoPlaybackView\n"
                             "wait 1\n"
                             "tap #exitFullscreenButton\n"
                             "idle\n"
                             "tree --json\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto home = HostTree::after(run.output, "");
    ASSERT_TRUE(home) << run.output;
    const auto episode = HostTree::find(*home, "historyCell.episode");
    ASSERT_TRUE(episode) << run.output;
    EXPECT_EQ(episode->text, "Low Tide");
    const auto playing = HostTree::ofStep(run, "playing");
    ASSERT_TRUE(playing) << run.output;
    const auto elapsed = HostTree::find(*playing, "elapsedTimeLabel");
    ASSERT_TRUE(elapsed) << run.output;
    // The wait of 23 s covers the 16 s pre-roll and leaves about 7 s of the episode, resumed at
    // 20:40, so the label is at most about 20:47 and starts with "20:4".
    EXPECT_THAT(elapsed->text, Optional(StartsWith("20:4")));
    // The bar reads the watching list the devserver answers after the player's report.
    const auto widths = progressBarWidths(run.output);
    ASSERT_GE(widths.size(), 2u) << run.output;
    // The last bar must be more than half a point wider than the first, so a difference from
    // rounding alone does not pass.
    EXPECT_GT(widths.back(), widths.front() + 0.5);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "shots" / "playing.png"));
}

TEST(HostEndToEndTest, AViewerOpensAShowItsEpisodeDetailsAndPlaysIt) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "tap #heroCell\n"
                             "idle\n"
                             "echo == show\n"
                             "tree --json\n"
                             "screenshot show.png\n"
                             "tap #episodeCell.moreInformation\n"
                             "idle\n"
                             "echo == details\n"
                             "tree --json\n"
                             "screenshot details.png\n"
                             "tap #playNowButton\n"
                             "wait 2\n"
                             "echo == playing\n"
                             "tree --json\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto show = HostTree::expectedOfStep(run, "show");
    EXPECT_TRUE(HostTree::find(show, "showHero")) << run.output;
    EXPECT_TRUE(HostTree::find(show, "episodeCell")) << run.output;
    // The show page must hold its hero, an episode cell and an advert banner together.
    EXPECT_TRUE(HostTree::find(show, "adBannerView")) << run.output;
    const auto details = HostTree::expectedOfStep(run, "details");
    EXPECT_TRUE(HostTree::find(details, "episodeDetails")) << run.output;
    EXPECT_TRUE(HostTree::findText(details, "Play episode")) << run.output;
    EXPECT_TRUE(HostTree::find(HostTree::expectedOfStep(run, "playing"), "playbackControllerView"))
        << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "shots" / "details.png"));
}

TEST(HostEndToEndTest, OnAPhoneThePlayerTurnsToLandscapeAndClosingItTurnsBack) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "rotate\n"
                             "tap #heroCell\n"
                             "idle\n"
                             "tap #episodeCell.moreInformation\n"
                             "idle\n"
                             "tap #playNowButton\n"
                             "wait 2\n"
                             "echo playing\n"
                             "tree --json\n"
                             "rotate\n"
                             "tap #videoPlaybackView\n"
                             "wait 0.5\n"
                             "tap #exitFullscreenButton\n"
                             "wait 1\n"
                             "echo closed\n"
                             "tree --json\n");
    // The first rotate, given on the home screen, which is portrait only, is the one failing
    // command. The second, given in the player, turns the screen to landscape.
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("lumora: error: rotate: the screen on top supports portrait only"));

    // The player's window, key, fills the screen turned to landscape.
    const auto playing = HostTree::after(run.output, "playing");
    ASSERT_TRUE(playing) << run.output;
    const CGRect landscape = HostTree::screen(*playing);
    EXPECT_GT(landscape.size.width, landscape.size.height);
    const auto player = HostTree::window(*playing, 20);
    ASSERT_TRUE(player) << run.output;
    EXPECT_TRUE(player->key);
    EXPECT_EQ(player->frame, landscape);
    // The slider between the elapsed time and the duration, all on the screen.
    const auto slider = HostTree::find(*playing, "progressSlider");
    const auto elapsed = HostTree::find(*playing, "elapsedTimeLabel");
    const auto duration = HostTree::find(*playing, "durationLabel");
    ASSERT_TRUE(slider && elapsed && duration) << run.output;
    EXPECT_GT(slider->frame.size.width, 200);
    // The elapsed label ends at or before the slider's left edge, and the slider at or before the
    // duration label's, so the three sit left to right without overlapping.
    EXPECT_LE(CGRectGetMaxX(elapsed->frame), slider->frame.origin.x);
    EXPECT_LE(CGRectGetMaxX(slider->frame), duration->frame.origin.x);
    // This check uses the duration label's on-screen rectangle, so the label must also fit on the
    // screen's right side, not only within its parent.
    EXPECT_LE(CGRectGetMaxX(duration->onScreen), CGRectGetMaxX(landscape));
    // The player takes either landscape.
    EXPECT_THAT(run.output, HasSubstr("rotate: landscape left (667 x 375 points)"));

    // Closed, both windows upright again.
    const auto closed = HostTree::after(run.output, "closed");
    ASSERT_TRUE(closed) << run.output;
    const CGRect portrait = HostTree::screen(*closed);
    // The width and height swap exactly, so the portrait screen is the landscape one turned back.
    EXPECT_EQ(portrait.size.width, landscape.size.height);
    EXPECT_EQ(portrait.size.height, landscape.size.width);
    const auto playerWindow = HostTree::window(*closed, 20);
    ASSERT_TRUE(playerWindow) << run.output;
    EXPECT_TRUE(playerWindow->key);
    EXPECT_EQ(playerWindow->frame, portrait);
    const auto main = HostTree::window(*closed, 10);
    ASSERT_TRUE(main) << run.output;
    // Only the player's window is key, even after the player closes.
    EXPECT_FALSE(main->key);
    EXPECT_FALSE(HostTree::find(*closed, "progressSlider"));
}

TEST(HostEndToEndTest, APadStartsInLandscapeAndAPhoneRefusesIt) {
    TemporaryFolder folder;
    const auto pad = runHost(folder.path(), "--device pad", "idle\ntree --json\nrotate\nrotate\n");
    EXPECT_EQ(pad.exitStatus, 0) << pad.output;
    EXPECT_THAT(pad.output, HasSubstr("lumora: pad (1024 x 768 points)"));
    const auto tree = HostTree::after(pad.output, "");
    ASSERT_TRUE(tree) << pad.output;
    const auto main = HostTree::window(*tree, 10);
    ASSERT_TRUE(main) << pad.output;
    // The app's window, key, fills the landscape screen the host announced.
    EXPECT_TRUE(main->key);
    // The window starts at the screen's origin. fmt prints a whole double without a fraction, so a
    // frame 1024 wide formats as "1024" and matches the announced size.
    EXPECT_EQ(main->frame.origin, CGPointZero);
    EXPECT_GT(main->frame.size.width, main->frame.size.height);
    EXPECT_THAT(pad.output,
                HasSubstr(fmt::format("lumora: pad ({} x {} points)", main->frame.size.width,
                                      main->frame.size.height)));
    // On the pad both rotates succeed, to landscape left and then to landscape right, in that
    // order.
    EXPECT_TRUE(appearInOrder(pad.output, {"rotate: landscape left (1024 x 768 points)",
                                           "rotate: landscape right (1024 x 768 points)"}));

    // The same folder is used again. --landscape on a phone is refused at start-up, so the script
    // never runs.
    const auto phone = runHost(folder.path(), "--device phone --landscape", "tree --json\n");
    EXPECT_NE(phone.exitStatus, 0) << phone.output;
    EXPECT_THAT(phone.output,
                HasSubstr("lumora: --landscape: the screen on top supports portrait only"));
    EXPECT_TRUE(HostTree::all(phone.output).empty()) << "no command runs\n" << phone.output;
}

TEST(HostEndToEndTest, TheDevserversRecordsReadAsJsonLines) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "server requests app-params\n"
                             "server history hl-s01e02\n"
                             "server accounts\n"
                             "server analytics\n"
                             "server mail\n"
                             "server frobnicate\n");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_THAT(
        run.output,
        HasSubstr(
            R"({"deviceType":"iphone","method":"GET","path":"/vela-api/v3/app-params/iphone",)"));
    // Only the lines holding the text asked for.
    EXPECT_THAT(run.output, HasSubstr(R"("user":"viewer@lumora.test","videoId":"hl-s01e02"})"));
    // The history lines of another video must be left out by the filter on hl-s01e02.
    EXPECT_THAT(run.output, Not(HasSubstr(R"("videoId":"fm-s01e03")")));
    EXPECT_THAT(run.output, HasSubstr(R"({"email":"binger@lumora.test","isRegistered":true,)"));
    // An unknown server subcommand fails with its usage; that error makes the status 1.
    EXPECT_THAT(run.output, HasSubstr("lumora: error: server frobnicate: server takes requests|"));
}

// Two hours pass on the run's fast clock before the viewer goes on watching "Low Tide": the
// devserver dates the position the player reports by the app's clock, not the wall's.
TEST(HostEndToEndTest, TheDevserverKeepsTheTimeOfAClockThatRanAhead) {
    using namespace std::chrono;
    TemporaryFolder folder;
    // Floored to whole seconds because the printed date has none. Otherwise, a time saved within
    // the starting second could compare below `before`.
    const auto before = floor<seconds>(system_clock::now());
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 3600\n"
                             "wait 3600\n"
                             "tap #historyCell\n"
                             // Past the pre-roll: the position closing reports is saved.
                             "wait 40\n" +
                                 lumora::test::kClosePlayer + "server history hl-s01e02\n");
    const auto after = system_clock::now();
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    std::smatch found;
    ASSERT_TRUE(std::regex_search(
        run.output, found,
        std::regex(
            R"re("lastWatchedDate":"(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)Z","user":"viewer)re")))
        << run.output;
    // Turns capture group `index` into an int: groups 1 to 6 are the year, month, day, hour,
    // minute and second.
    const auto field = [&](int index) { return std::stoi(found[index].str()); };
    const auto watched = date::sys_days{date::year{field(1)} / field(2) / field(3)} +
                         hours(field(4)) + minutes(field(5)) + seconds(field(6));
    EXPECT_GE(watched, before + hours(2));
    // The two waits of 3600 s make the two hours. The extra minute allows for the 40 s of playback
    // and the steps around it, which the fast clock also counts.
    EXPECT_LE(watched, after + hours(2) + minutes(1));
}

TEST(HostEndToEndTest, AnUnknownSampleUserStopsTheHost) {
    TemporaryFolder folder;
    // The sample user is refused at start-up, before quit can run.
    const auto run = runHost(folder.path(), "--signed-in nobody@lumora.test", "quit\n");
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_THAT(run.output, HasSubstr("not one of the devserver's sample users"));
}

}  // namespace

TEST(HostEndToEndTest, AnEpisodeGoesToTheReceiverAndComesBackWhereTheReceiverStopped) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test --device phone-small",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "drag #dashboardCollection 0 -500\n"
                             "idle\n"
                             "tap #historyCell\n"
                             "wait 4\n"
                             "rotate\n"
                             "cast Living Room TV\n"
                             "wait 3\n"
                             "echo == casting\n"
                             "tree --json\n"
                             "lockscreen\n"
                             "remote toggle\n"
                             "cast off\n"
                             "wait 22\n"
                             "echo == back\n"
                             "tree --json\n"
                             "lockscreen\n"
                             "cast Nowhere TV\n");
    // cast Nowhere TV names no device and is the failing command expected.
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    const auto casting = HostTree::ofStep(run, "casting");
    ASSERT_TRUE(casting) << run.output;
    EXPECT_TRUE(HostTree::findText(*casting, "Casting to Living Room TV")) << run.output;
    // 20:40 is 1240 s, so the receiver's position is expected between 1200.0 and 1299.9 s into the
    // 2670 s episode, while playing.
    EXPECT_THAT(
        HostTree::castReceivers(*casting),
        ElementsAre(MatchesRegex("Living Room TV \\(connected\\): content "
                                 "\"hl-s01e02\" at 12[0-9][0-9]\\.[0-9] of 2670\\.0 s, playing")));
    EXPECT_THAT(run.output, HasSubstr("lockscreen: {\"albumTitle\":\"Harbour Lights\""));
    EXPECT_THAT(run.output, HasSubstr("remote toggle: handled"));
    // Back on the phone after the pre-roll, at the receiver's position (about 20:4x).
    const auto back = HostTree::ofStep(run, "back");
    ASSERT_TRUE(back) << run.output;
    EXPECT_THAT(HostTree::castReceivers(*back), ElementsAre("Living Room TV (no session): idle"));
    const auto elapsed = HostTree::find(*back, "elapsedTimeLabel");
    ASSERT_TRUE(elapsed) << run.output;
    // "20:[45][0-9]" lets the position have moved on into 20:5x while the receiver played.
    EXPECT_THAT(elapsed->text, Optional(MatchesRegex("20:[45][0-9]")));
    EXPECT_THAT(run.output, HasSubstr("lockscreen: nothing playing"));
    EXPECT_THAT(run.output,
                HasSubstr("lumora: error: cast Nowhere TV: no cast device named \"Nowhere TV\""));
}

namespace {

using lumora::test::runJourney;

// The lines a settings page is opened with, from a signed-in viewer's home screen.
std::string openSettingsPage(const std::string& row) {
    // Taps the row by its text, then waits a second and idles before the next command.
    return "tap " + row +
           "\n"
           "wait 1\n"
           "idle\n";
}

TEST(HostEndToEndTest, TheHelpPageScrollsToItsEndAndThePrivacyPagesMailLinkGoesToTheSystem) {
    // Added three times on the help page and twice on the privacy page.
    const std::string dragUp = "dragat 187 400 0 -500\nwait 1\n";
    const auto run = runJourney("help-and-privacy", "--signed-in viewer@lumora.test",
                                "idle\n"
                                "tap #okButton\n"
                                "wait 1\n"
                                "tap #settingsButton\n"
                                "wait 1\n"
                                "idle\n" +
                                    openSettingsPage("Help") +
                                    "echo == top\n"
                                    "tree --json\n"
                                    "screenshot help-top.png\n" +
                                    dragUp + dragUp + dragUp +
                                    "echo == end\n"
                                    "tree --json\n"
                                    "screenshot help-end.png\n"
                                    "tap #backButton\n"
                                    "wait 1\n" +
                                    openSettingsPage("Privacy policy") + dragUp + dragUp +
                                    "screenshot privacy-end.png\n"
                                    "tap privacy@vela.example\n"
                                    "wait 1\n"
                                    "opened\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The top of the help page, then its last question in sight.
    const auto shown = [&](const std::string& step) {
        const auto document =
            HostTree::findClass(HostTree::expectedOfStep(run, step), "UIWebDocumentView");
        return document ? document->text.value_or("") : "";
    };
    EXPECT_THAT(shown("top"), HasSubstr("Why does a video stop to show adverts?")) << run.output;
    EXPECT_THAT(shown("end"), HasSubstr("How do I contact you?")) << run.output;
    // The mail link is handed to the system, not loaded in the page.
    EXPECT_THAT(echoedStep(run, "end"), HasSubstr("opened: mailto:privacy@vela.example"));
}

// The search screen after a channel's choice is cleared: typing shows the no-results row, then
// results under their header, on a phone and on a pad.
TEST(HostEndToEndTest, TypingAfterAClearedChoiceShowsResultsUnderTheirHeader) {
    // Both devices run the same script in their own runs, and SCOPED_TRACE labels each failure
    // with its device.
    for (const char* device : {"phone", "pad"}) {
        SCOPED_TRACE(device);
        const auto run =
            runJourney(std::string("search-after-clear-") + device,
                       std::string("--signed-in viewer@lumora.test --device ") + device,
                       "idle\n"
                       "tap #okButton\n"
                       "wait 1\n"
                       "tap #searchButton\n"
                       "wait 2\n"
                       "idle\n"
                       "tap Vela Two\n"
                       "wait 1\n"
                       "tap #clearButton\n"
                       "wait 1\n"
                       "tap #searchTextField\n"
                       "type zz\n"
                       "wait 1\n"
                       "echo == typed zz\n"
                       "tree --json\n"
                       "screenshot zz.png\n"
                       "key delete\n"
                       "key delete\n"
                       "type ki\n"
                       "wait 1\n"
                       "echo == typed ki\n"
                       "tree --json\n"
                       "screenshot ki.png\n");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        // "zz" matches no show, so the results table holds the no-results row.
        EXPECT_TRUE(
            holdsText(HostTree::expectedOfStep(run, "typed zz"), "tableView", "No results found"))
            << run.output;
        const auto typedKi = HostTree::expectedOfStep(run, "typed ki");
        const auto results = HostTree::find(typedKi, "tableView");
        ASSERT_TRUE(results) << run.output;
        // The header lies over the rows, after them in the tree.
        std::vector<std::string> texts;
        for (const auto& view : HostTree::views(*results->node)) {
            // Only these two texts are collected, in tree order. Finding the header after the row
            // shows it is drawn over the rows.
            if (view.text == "Kitchen Duel" || view.text == "Results") {
                texts.push_back(*view.text);
            }
        }
        EXPECT_THAT(texts, ElementsAre("Kitchen Duel", "Results")) << run.output;
    }
}

}  // namespace
