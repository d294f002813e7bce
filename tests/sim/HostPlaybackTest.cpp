// Videos played through the host to their end, or to a failure, as a viewer leaves them.

#include <string>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/HostRun.h"
#include "tests/sim/HostTree.h"

namespace {

using lumora::test::echoedStep;
using lumora::test::HostTree;
using lumora::test::openVideoFromAPush;
using lumora::test::runHost;
using lumora::test::TemporaryFolder;
using testing::HasSubstr;

std::string openVideo(const std::string& showId, const std::string& videoId) {
    return openVideoFromAPush(showId, videoId) + "wait 2\n";
}

struct PlayedToItsEnd {
    const char* name;
    const char* user;
    std::string script;
    const char* videoId;
};

class HostPlaybackTest : public testing::TestWithParam<PlayedToItsEnd> {};

// The video ends, up next plays the next one, and the one that ended is recorded complete.
TEST_P(HostPlaybackTest, APlainVideoPlaysToItsEndAndUpNextMovesOn) {
    const auto& test = GetParam();
    TemporaryFolder folder;
    const auto run =
        runHost(folder.path(), std::string("--signed-in ") + test.user,
                test.script + "echo == next\ntree\nserver history " + test.videoId + "\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto next = echoedStep(run, "next");
    EXPECT_THAT(next, HasSubstr("#videoPlaybackView")) << run.output;
    EXPECT_THAT(next, HasSubstr(std::string(R"("videoId":")") + test.videoId + "\"")) << run.output;
    EXPECT_THAT(next, HasSubstr(R"("isComplete":true)")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Videos, HostPlaybackTest,
    testing::Values(
        // A 140 s extra from its start.
        PlayedToItsEnd{"AnExtra", "viewer@lumora.test",
                       openVideo("harbour-lights", "hl-x01") + "wait 150\n", "hl-x01"},
        // An episode from its watch record at 2600 of 2940 s, through the credits' countdown.
        PlayedToItsEnd{"AnEpisodeFromItsWatchRecord", "binger@lumora.test",
                       openVideo("deep-time", "dt-s01e01") + "wait 380\n", "dt-s01e01"}),
    [](const testing::TestParamInfo<PlayedToItsEnd>& info) { return info.param.name; });

// No playable rendition: the panel, with nothing left running behind it, so the host settles.
TEST(HostPlaybackFailureTest, AVideoWithNothingToPlayShowsThePanelAndSettles) {
    TemporaryFolder folder;
    const auto run =
        runHost(folder.path(), "--signed-in viewer@lumora.test",
                openVideo("deep-time", "dt-s01e03") + "idle\necho == failed\ntree --json\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto failed = HostTree::ofStep(run, "failed");
    ASSERT_TRUE(failed) << run.output;
    EXPECT_TRUE(HostTree::find(*failed, "videoPlaybackView")) << run.output;
    EXPECT_TRUE(HostTree::findText(*failed, "Sorry, this video can't be played right now."))
        << run.output;
    EXPECT_FALSE(HostTree::find(*failed, "initialLoadingView")) << run.output;
}

}  // namespace
