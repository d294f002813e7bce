// The player's screens through the host, on the devices a viewer holds: the advert's band and
// the controls, up next at the credits, and the live player's controls.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/sim/HostRun.h"
#include "tests/sim/HostTree.h"

namespace {

using lumora::test::echoedStep;
using lumora::test::HostRun;
using lumora::test::HostTree;
using lumora::test::openVideoFromAPush;
using lumora::test::runJourney;
using lumora::test::skipForward;
using testing::HasSubstr;

struct PlayerScreenCase {
    // Also the folder of its screenshots, under the journeys'.
    std::string name;
    std::string arguments;
    std::string script;
    // Reads what the run printed; the run itself must end without a failed command.
    std::function<void(const HostRun&)> check;
};

std::string openVideo(const std::string& show, const std::string& video) {
    return openVideoFromAPush(show, video) + "wait 2\nidle\n";
}

// The pre-roll of "The New Harbourmaster" with the controls shown: the band's "learn more"
// takes the tap, above the bar.
PlayerScreenCase adBand(const std::string& device) {
    return {"ad-band-" + device, "--signed-in viewer@lumora.test --device " + device,
            openVideo("harbour-lights", "hl-s01e01") +
                "wait 3\n"
                "tap #videoPlaybackView\n"
                "wait 0.5\n"
                "tap #adLearnMoreButton\n"
                "echo == check\n"
                "opened\n"
                "tree --json\n"
                "screenshot ad-band.png\n",
            [](const HostRun& run) {
                const auto step = echoedStep(run, "check");
                EXPECT_THAT(step, HasSubstr("opened: https://example.com/lumora-ads/"));
                const auto tree = HostTree::ofStep(run, "check");
                ASSERT_TRUE(tree) << step;
                const auto band = HostTree::find(*tree, "adDisplayBand");
                const auto bar = HostTree::find(*tree, "bottomContainerBar");
                ASSERT_TRUE(band && bar) << step;
                EXPECT_LE(CGRectGetMaxY(band->onScreen), CGRectGetMinY(bar->onScreen)) << step;
            }};
}

// Ben stopped "First Oceans" 4:25 before its credits; nine skips reach them. The panel's
// recommendations show in whole rows.
PlayerScreenCase upNext(const std::string& device) {
    return {"up-next-" + device, "--signed-in binger@lumora.test --device " + device,
            openVideo("deep-time", "dt-s01e01") + skipForward(9) +
                "wait 1\n"
                "echo == check\n"
                "tree --json\n"
                "screenshot up-next.png\n",
            [](const HostRun& run) {
                const auto tree = HostTree::ofStep(run, "check");
                ASSERT_TRUE(tree) << run.output;
                const auto table = HostTree::find(*tree, "recommendationsTableView");
                ASSERT_TRUE(table) << run.output;
                int rows = 0;
                for (const auto& cell : HostTree::views(*table->node)) {
                    if (cell.className != "QVVideoPlayerUpNextRecommendationCell" || cell.hidden) {
                        continue;
                    }
                    ++rows;
                    EXPECT_LE(CGRectGetMaxY(cell.onScreen), CGRectGetMaxY(table->onScreen))
                        << testing::PrintToString(cell);
                }
                EXPECT_GE(rows, 2) << run.output;
            }};
}

// A channel from the live list: the controls fade as it plays, a tap brings them back, paused
// they stay, and Done closes the player.
const PlayerScreenCase kLiveControls = {
    "live-controls", "--signed-in viewer@lumora.test --device phone",
    "idle\n"
    "tap #okButton\n"
    "wait 1\n"
    "tap #livestreamButton\n"
    "idle\n"
    "tap #showLabel\n"
    "wait 6\n"
    "echo == faded\n"
    "tree --json\n"
    "tapat 100 300\n"
    "wait 0.5\n"
    "tap #playPauseButton\n"
    "wait 4\n"
    "echo == paused\n"
    "tree --json\n"
    "screenshot live-paused.png\n"
    "tap #playPauseButton\n"
    "wait 4\n"
    "echo == playing\n"
    "tree --json\n"
    "tapat 100 300\n"
    "wait 0.5\n"
    "tap #doneButton\n"
    "idle\n"
    "echo == closed\n"
    "tree --json\n",
    [](const HostRun& run) {
        // The controls' alpha at each step; -1 where the step printed no tree or no controls.
        const auto controlsAlpha = [&](const std::string& step) {
            const auto tree = HostTree::ofStep(run, step);
            const auto controls =
                tree ? HostTree::find(*tree, "playbackControlsView") : std::nullopt;
            return controls ? controls->alpha : CGFloat(-1);
        };
        EXPECT_EQ(controlsAlpha("faded"), 0) << run.output;
        EXPECT_EQ(controlsAlpha("paused"), 1) << run.output;
        EXPECT_EQ(controlsAlpha("playing"), 0) << run.output;
        const auto playing = HostTree::ofStep(run, "playing");
        const auto closed = HostTree::ofStep(run, "closed");
        ASSERT_TRUE(playing && closed) << run.output;
        EXPECT_TRUE(HostTree::findClass(*playing, "AVPlayerView")) << run.output;
        EXPECT_FALSE(HostTree::findClass(*closed, "AVPlayerView")) << run.output;
    }};

class PlayerScreensTest : public testing::TestWithParam<PlayerScreenCase> {};

TEST_P(PlayerScreensTest, EveryControlIsInReach) {
    const auto& test = GetParam();
    const auto run = runJourney("player-" + test.name, test.arguments, test.script);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    test.check(run);
}

std::string caseName(const testing::TestParamInfo<PlayerScreenCase>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayerScreensTest,
                         testing::Values(adBand("phone-small"), adBand("phone"), adBand("pad"),
                                         upNext("phone-small"), upNext("phone"), upNext("pad"),
                                         kLiveControls),
                         caseName);

}  // namespace
