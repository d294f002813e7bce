#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/HostRun.h"

namespace {

using lumora::test::runHost;
using lumora::test::TemporaryFolder;
using testing::HasSubstr;
using testing::Not;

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
                             "tree\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The typed text finds its show among the results the table lays out.
    EXPECT_THAT(run.output, HasSubstr("#showTitleLabel"));
    EXPECT_THAT(run.output, HasSubstr("\"Night Ward\""));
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
    EXPECT_THAT(run.output, Not(HasSubstr(R"("videoId":"fm-s01e03")")));
    EXPECT_THAT(run.output, HasSubstr(R"({"email":"binger@lumora.test","isRegistered":true,)"));
    EXPECT_THAT(run.output, HasSubstr("lumora: error: server frobnicate: server takes requests|"));
}

TEST(HostEndToEndTest, AnUnknownSampleUserStopsTheHost) {
    TemporaryFolder folder;
    const auto run = runHost(folder.path(), "--signed-in nobody@lumora.test", "quit\n");
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_THAT(run.output, HasSubstr("not one of the devserver's sample users"));
}

}  // namespace
