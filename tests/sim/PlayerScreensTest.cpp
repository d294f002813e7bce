// The player's screens through the host, on the devices a viewer holds: the advert's band and
// the controls, up next at the credits, and the live player's controls.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/sim/HostRun.h"
#include "tests/sim/HostTree.h"

namespace {

using lumora::test::echoedStep;
using lumora::test::HostRun;
using lumora::test::HostTree;
using lumora::test::lastLineWith;
using lumora::test::openVideoFromAPush;
using lumora::test::runJourney;
using lumora::test::skipForward;
using nlohmann::json;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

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

json treeOf(const std::string& step) {
    return HostTree::after(step, "== ").value_or(json{});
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
                const auto tree = treeOf(step);
                const auto* band = HostTree::view(tree, "adDisplayBand");
                const auto* overlay = HostTree::view(tree, "adControlsOverlayView");
                const auto* bar = HostTree::view(tree, "bottomContainerBar");
                ASSERT_TRUE(band && overlay && bar) << step;
                // The band hangs in the ad overlay, which lies on the player's view as the bar.
                const double bandBottom = (*overlay)["frame"][1].get<double>() +
                                          (*band)["frame"][1].get<double>() +
                                          (*band)["frame"][3].get<double>();
                EXPECT_LE(bandBottom, (*bar)["frame"][1].get<double>()) << step;
            }};
}

// Ben stopped "First Oceans" 4:25 before its credits; nine skips reach them. The panel's
// recommendations show in whole rows.
PlayerScreenCase upNext(const std::string& device) {
    return {
        "up-next-" + device, "--signed-in binger@lumora.test --device " + device,
        openVideo("deep-time", "dt-s01e01") + skipForward(9) +
            "wait 1\n"
            "echo == check\n"
            "tree --json\n"
            "screenshot up-next.png\n",
        [](const HostRun& run) {
            const auto step = echoedStep(run, "check");
            const auto tree = treeOf(step);
            const auto* table = HostTree::view(tree, "recommendationsTableView");
            ASSERT_TRUE(table) << step;
            const double height = (*table)["frame"][3].get<double>();
            int rows = 0;
            for (const auto& cell : (*table)["subviews"]) {
                if (cell.value("class", "") != "QVVideoPlayerUpNextRecommendationCell" ||
                    cell.value("hidden", false)) {
                    continue;
                }
                ++rows;
                EXPECT_LE(cell["frame"][1].get<double>() + cell["frame"][3].get<double>(), height)
                    << cell.dump();
            }
            EXPECT_GE(rows, 2) << step;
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
    "tree\n"
    "tapat 100 300\n"
    "wait 0.5\n"
    "tap #playPauseButton\n"
    "wait 4\n"
    "echo == paused\n"
    "tree\n"
    "screenshot live-paused.png\n"
    "tap #playPauseButton\n"
    "wait 4\n"
    "echo == playing\n"
    "tree\n"
    "tapat 100 300\n"
    "wait 0.5\n"
    "tap #doneButton\n"
    "idle\n"
    "echo == closed\n"
    "tree\n",
    [](const HostRun& run) {
        EXPECT_THAT(lastLineWith(echoedStep(run, "faded"), "#playbackControlsView"),
                    EndsWith("alpha 0"));
        const auto paused = lastLineWith(echoedStep(run, "paused"), "#playbackControlsView");
        EXPECT_THAT(paused, Not(HasSubstr("alpha"))) << run.output;
        EXPECT_THAT(lastLineWith(echoedStep(run, "playing"), "#playbackControlsView"),
                    EndsWith("alpha 0"));
        EXPECT_THAT(echoedStep(run, "closed"), Not(HasSubstr("AVPlayerView")));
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
