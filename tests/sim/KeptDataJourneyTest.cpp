// A viewer's installation kept with --data outlives the host being killed: the app's data and the
// devserver's state (the account, its session, the watch position) are both there at the next
// start. The screenshots stay in the build folder (journeys/5-kept-data/).
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/ChildProcess.h"
#include "tests/sim/HostRun.h"
#include "tests/sim/HostTree.h"
#include "tests/sim/ViewerScreens.h"

namespace {

using lumora::test::ChildProcess;
using lumora::test::HostTree;
using lumora::test::kClosePlayer;
using lumora::test::kFillInNorasRegistration;
using lumora::test::runHost;
using lumora::test::TemporaryFolder;
using testing::ContainsRegex;
using testing::HasSubstr;

TEST(KeptDataJourneyTest, ASignInAndAWatchPositionOutliveKillingTheHost) {
    const TemporaryFolder folder;
    const auto data = folder / "data";
    const auto shots = std::filesystem::path(LUMORA_JOURNEY_SHOTS) / "5-kept-data";
    std::filesystem::remove_all(shots);
    const auto firstScript = folder / "first.txt";
    std::FILE* file = std::fopen(firstScript.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(("idle\n"
                "drag #pageView -320 0\n"
                "idle\n" +
                kFillInNorasRegistration +
                "tap #termsAndConditionsTouchRegion\n"
                "tap #actionButton\n"
                "idle\n"
                "tap #actionButton\n"
                "idle\n"
                "tap #okButton\n"
                "wait 1\n"
                "tap #heroCell\n"
                "idle\n"
                "tap #episodeCell\n"
                "wait 35\n" +
                kClosePlayer +
                "tap #closeButton\n"
                "idle\n"
                "screenshot 1-before-the-kill.png\n"
                "server history\n"
                "echo == watched\n")
                   .c_str(),
               file);
    std::fclose(file);

    {
        // Serving the viewer page keeps the run open after its script, until it is killed.
        ChildProcess host(
            {LUMORA_HOST_PATH, "--clock", "fast", "--serve", "0", "--script", firstScript.string(),
             "--screenshots", shots.string(), "--data", data.string(), "--device", "phone-small"},
            {});
        const auto watched = host.readOutputUntil("== watched\n", std::chrono::minutes(5));
        ASSERT_TRUE(watched) << host.output();
        ASSERT_THAT(*watched, ContainsRegex("\"currentPosition\":[1-3][0-9]\\.[0-9]+,"
                                            "\"isComplete\":false,"
                                            "\"lastWatchedDate\":\"[-0-9T:]+Z\","
                                            "\"user\":\"nora@lumora.test\""))
            << *watched;
        host.sendSignal(SIGKILL);
        EXPECT_EQ(host.finish(std::chrono::seconds(30)), 128 + SIGKILL);
    }

    const auto again =
        runHost(folder.path(), "--quit-when-done --device phone-small --data " + data.string(),
                "idle\n"
                "drag #dashboardCollection 0 -250\n"
                "idle\n"
                "tree --json\n"
                "account nora@lumora.test\n"
                "screenshot 2-after-the-restart.png\n",
                shots);
    ASSERT_EQ(again.exitStatus, 0) << again.output;
    // Still signed in, on the home screen, with the episode to finish at the position played.
    const auto home = HostTree::after(again.output, "");
    ASSERT_TRUE(home) << again.output;
    EXPECT_TRUE(HostTree::find(*home, "dashboardCollection")) << again.output;
    EXPECT_FALSE(HostTree::find(*home, "loginButton")) << again.output;
    lumora::test::expectFirstToFinish(*home, "The New Harbourmaster");
    EXPECT_THAT(again.output, HasSubstr("\"liveSessions\":1"));
}

}  // namespace
