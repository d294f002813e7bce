#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"

namespace {

using lumora::test::TemporaryFolder;
using testing::HasSubstr;
using testing::Not;

struct HostRun {
    int exitStatus = -1;
    std::string output;
};

// Runs the lumora program with `arguments` and a script of `lines`, standard input closed.
HostRun runHost(const std::filesystem::path& folder, const std::string& arguments,
                const std::string& lines) {
    const auto script = folder / "script.txt";
    std::ofstream(script) << lines;
    const std::string command = std::string(LUMORA_HOST_PATH) + " --script " + script.string() +
                                " --screenshots " + (folder / "shots").string() + " " + arguments +
                                " < /dev/null 2>&1";
    HostRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer;
    for (std::size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.output.append(buffer.data(), count);
    }
    const int status = pclose(pipe);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Whether each of `parts` occurs in `text` after the one before it.
testing::AssertionResult appearInOrder(const std::string& text,
                                       const std::vector<std::string>& parts) {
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

TEST(HostEndToEndTest, AScriptDrivesTheAppToTheSignInFlow) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--device phone-small",
                             "# a new installation\n"
                             "idle\n"
                             "tree\n"
                             "screenshot first.png\n"
                             "quit\n"
                             "tree\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("UIImageView #logoImageView"));
    EXPECT_THAT(run.output, HasSubstr("UIImageView #blueLogoImageView (13, 29, 152, 30)"));
    EXPECT_THAT(run.output, HasSubstr("UIScrollView #pageView"));
    EXPECT_THAT(run.output, HasSubstr("\"New here? GET STARTED\""));
    EXPECT_THAT(run.output, Not(HasSubstr("#dashboardCollection")));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "shots" / "first.png"));
    EXPECT_THAT(run.output, HasSubstr("screenshot: "));
}

TEST(HostEndToEndTest, AFreshInstallSignsInWithASampleSocialAccountAndReachesHome) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "",
                             "idle\n"
                             "tap #loginButton\n"
                             "idle\n"
                             "social cancel\n"
                             "tap #logInWithFacebookButton\n"
                             "idle\n"
                             "tree\n"
                             "social viewer@lumora.test\n"
                             "tap #logInWithFacebookButton\n"
                             "idle\n"
                             "tree\n"
                             "social fail\n");
    // Only the last command fails.
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("#logInWithFacebookButton"));
    EXPECT_THAT(run.output, HasSubstr("#dashboardCollection"));
    EXPECT_THAT(run.output, HasSubstr("lumora: error: social fail: social needs"));
}

TEST(HostEndToEndTest, ASignedInUserReachesHomeWhereAPushOpensItsShow) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #nowhere\n"
                             "background\n"
                             "push {\"link\": {\"type\": \"show\", \"showId\": \"night-ward\"}}\n"
                             "idle\n"
                             "tree\n"
                             "wait lots\n"
                             "frobnicate\n");
    // Three commands failed, each with one line, and the run went on.
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("lumora: error: tap #nowhere: nothing on screen"));
    EXPECT_THAT(run.output, HasSubstr("lumora: error: wait lots:"));
    EXPECT_THAT(run.output, HasSubstr("lumora: error: frobnicate: unknown command"));
    EXPECT_THAT(run.output, HasSubstr("#dashboardCollection"));
    EXPECT_THAT(run.output, HasSubstr("night-ward"));
}

TEST(HostEndToEndTest, ASignedInViewerSearchesFromTheHomeScreen) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "tap #searchButton\n"
                             "wait 2\n"
                             "idle\n"
                             "tap #searchTextField\n"
                             "type nig\n"
                             "idle\n"
                             "tree\n"
                             // Opens the result, comes back to search, then plays a channel.
                             "tap Night Ward\n"
                             "wait 1\n"
                             "idle\n"
                             "tree\n"
                             "screenshot show.png\n"
                             "tap #closeButton\n"
                             "wait 1\n"
                             "tap #searchButton\n"
                             "wait 1\n"
                             "idle\n"
                             "tap #searchTextField\n"
                             "idle\n"
                             "tree\n"
                             "screenshot recent.png\n"
                             "tap #closeButton\n"
                             "wait 1\n"
                             "tap #livestreamButton\n"
                             "wait 1\n"
                             "idle\n"
                             "tree\n"
                             "screenshot live.png\n"
                             "tap #showLabel\n"
                             "wait 1\n"
                             "idle\n"
                             "tree\n"
                             "screenshot player.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The typed text finds its show among the results the table lays out.
    EXPECT_THAT(run.output, HasSubstr("#showTitleLabel"));
    EXPECT_THAT(run.output, HasSubstr("\"Night Ward\""));
    EXPECT_TRUE(appearInOrder(
        run.output,
        {// The show page of the result.
         "\"Show\\nnight-ward\"",
         // Back on search, the show heads the recent searches.
         "QVSearchRecentShowsTableViewCell", "\"Night Ward\"",
         // The channels on air, then a channel's live player.
         "#livestreamTableView", "QVLivestreamTableViewCell", "#showLabel", "\"Live player"}))
        << run.output;
}

TEST(HostEndToEndTest, AViewerRenamesThemselvesReadsHelpAndSignsOut) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "tap #settingsButton\n"
                             "wait 1\n"
                             "idle\n"
                             "tap Edit profile\n"
                             "wait 1\n"
                             "idle\n"
                             "tap #profile.firstName\n"
                             "key delete\n"
                             "key delete\n"
                             "key delete\n"
                             "key delete\n"
                             "type Verity\n"
                             "screenshot profile.png\n"
                             "drag #pluginView 0 -400\n"
                             "wait 1\n"
                             "tap #saveButton\n"
                             "wait 1\n"
                             "idle\n"
                             "tree\n"
                             "screenshot settings.png\n"
                             "tap Help\n"
                             "wait 1\n"
                             "idle\n"
                             "tree\n"
                             "screenshot help.png\n"
                             "tap #backButton\n"
                             "wait 1\n"
                             "tap Log out\n"
                             "wait 1\n"
                             "tap #primaryButton\n"
                             "wait 1\n"
                             "idle\n"
                             "tree\n"
                             "screenshot signed-out.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_TRUE(appearInOrder(run.output,
                              {// Settings greets the viewer by the new name.
                               "#usernameLabel", "\"Verity Viewer\"",
                               // The help page in its container.
                               "#webView", "#titleLabel", "\"Help\"",
                               // Signed out: the sign-in flow.
                               "\"New here? GET STARTED\""}))
        << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("Vera Viewer")));
}

TEST(HostEndToEndTest, ASignedInViewerFindsTheirHomeScreen) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test --device phone-large",
                             "idle\n"
                             "tree\n"
                             "screenshot home.png\n"
                             "drag #dashboardCollection 0 -500\n"
                             "idle\n"
                             "tree\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The header bar, the hero, the viewer's videos to finish and the service's sections.
    EXPECT_THAT(run.output, HasSubstr("#headerView"));
    EXPECT_THAT(run.output, HasSubstr("#heroCell"));
    EXPECT_THAT(run.output, HasSubstr("\"Harbour Lights\""));
    EXPECT_THAT(run.output, HasSubstr("\"FINISH WATCHING\""));
    EXPECT_THAT(run.output, HasSubstr("#historyCell"));
    EXPECT_THAT(run.output, HasSubstr("\"Low Tide\""));
    EXPECT_THAT(run.output, HasSubstr("\"NEW THIS WEEK\""));
    EXPECT_THAT(run.output, HasSubstr("#showTile"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "shots" / "home.png"));
}

TEST(HostEndToEndTest, AnUnknownSampleUserStopsTheHost) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in nobody@lumora.test", "quit\n");
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_THAT(run.output, HasSubstr("not one of the devserver's sample users"));
}

}  // namespace
