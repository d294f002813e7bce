// Casting and AirPlay as a viewer meets them on the host: the cast button's chooser, the route
// button's picker, the television's side of a session, a video that may not be cast.

#include <functional>
#include <iostream>
#include <string>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/HostRun.h"
#include "tests/sim/HostTree.h"

namespace {

using lumora::test::echoedStep;
using lumora::test::HostRun;
using lumora::test::HostTree;
using lumora::test::openVideoFromAPush;
using lumora::test::runHost;
using lumora::test::TemporaryFolder;
using nlohmann::json;
using testing::Contains;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::Optional;
using testing::StartsWith;

// Opens a video full screen from a pushed link the viewer opens, and shows its controls.
std::string playVideo(const std::string& showId, const std::string& videoId) {
    return openVideoFromAPush(showId, videoId) + "wait 4\ntap #videoPlaybackView\n";
}

const std::string kPlayEpisode = playVideo("harbour-lights", "hl-s01e02");

// Whether the view with `id` in the step's tree is there and hidden (else shown).
void expectHidden(const json& tree, const std::string& id, bool hidden) {
    const auto view = HostTree::find(tree, id);
    ASSERT_TRUE(view) << id << "\n" << tree.dump();
    EXPECT_EQ(view->hidden, hidden) << testing::PrintToString(*view);
}

// Whether the session is on the receiver: its state, and the player's banner that says so.
void expectReceiver(const json& tree, const std::string& state, bool casting) {
    EXPECT_THAT(HostTree::castReceivers(tree), Contains(StartsWith("Living Room TV (" + state)));
    EXPECT_EQ(HostTree::findText(tree, "Casting to Living Room TV").has_value(), casting);
}

struct HostCastCase {
    const char* name;
    std::string script;
    // Reads what the run printed; the run itself must end without a failed command.
    std::function<void(const HostRun&)> check;
};

void PrintTo(const HostCastCase& given, std::ostream* out) {
    *out << given.name;
}

class HostCastTest : public testing::TestWithParam<HostCastCase> {};

TEST_P(HostCastTest, TheViewerSees) {
    const auto& given = GetParam();
    TemporaryFolder folder;
    const auto run =
        runHost(folder.path(), "--signed-in viewer@lumora.test --device phone-small", given.script);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    given.check(run);
    if (HasFailure()) {
        std::cerr << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HostCastTest,
    testing::Values(
        // The cast button's chooser starts the session; once the player has closed and a video
        // opens on the receiver again, its chooser ends the session and the video plays here.
        HostCastCase{"TheCastButtonsChooser",
                     kPlayEpisode + "tap #castDeviceChooserButton\n"
                                    "echo == chooser\n"
                                    "tree --json\n"
                                    "tap Living Room TV\n"
                                    "wait 3\n"
                                    "echo == casting\n"
                                    "tree --json\n"
                                    "tap #exitFullscreenButton\n"
                                    "idle\n"
                                    "tap #watchLatestEpisodeButton\n"
                                    "wait 3\n"
                                    "tap #castDeviceChooserButton\n"
                                    "echo == connected chooser\n"
                                    "tree --json\n"
                                    "tap Stop casting\n"
                                    "wait 3\n"
                                    "echo == stopped\n"
                                    "tree --json\n",
                     [](const HostRun& run) {
                         const auto chooser = HostTree::expectedOfStep(run, "chooser");
                         EXPECT_TRUE(HostTree::find(chooser, "castDeviceChooser"));
                         EXPECT_TRUE(HostTree::findText(chooser, "Cast to"));
                         EXPECT_TRUE(HostTree::findText(chooser, "Living Room TV"));
                         const auto casting = HostTree::expectedOfStep(run, "casting");
                         expectReceiver(casting, "connected): content", true);
                         EXPECT_FALSE(HostTree::find(casting, "castDeviceChooser"));
                         EXPECT_TRUE(HostTree::findText(
                             HostTree::expectedOfStep(run, "connected chooser"), "Stop casting"));
                         expectReceiver(HostTree::expectedOfStep(run, "stopped"), "no session)",
                                        false);
                     }},
        // The route button's picker lists the phone and the AirPlay devices in reach.
        HostCastCase{"TheRouteButtonsPicker",
                     kPlayEpisode + "tap #airplayRouteButton\n"
                                    "echo == picker\n"
                                    "tree --json\n"
                                    "tap Bedroom TV\n"
                                    "wait 1\n"
                                    "echo == airplay\n"
                                    "tree --json\n"
                                    "airplay\n"
                                    "tap #airplayRouteButton\n"
                                    "tap iPhone\n"
                                    "wait 1\n"
                                    "echo == back\n"
                                    "airplay\n"
                                    "lockscreen\n",
                     [](const HostRun& run) {
                         const auto picker = HostTree::expectedOfStep(run, "picker");
                         EXPECT_TRUE(HostTree::find(picker, "airPlayRoutePicker"));
                         for (const char* choice : {"AirPlay", "iPhone", "Kitchen Speaker"}) {
                             EXPECT_TRUE(HostTree::findText(picker, choice)) << choice;
                         }
                         const auto airplay = HostTree::expectedOfStep(run, "airplay");
                         EXPECT_TRUE(HostTree::findText(airplay, "Playing on Bedroom TV"));
                         EXPECT_FALSE(HostTree::find(airplay, "airPlayRoutePicker"));
                         EXPECT_THAT(echoedStep(run, "airplay"),
                                     HasSubstr("airplay: Bedroom TV (video), connected"));
                         const auto back = echoedStep(run, "back");
                         EXPECT_THAT(back, HasSubstr("lockscreen: nothing playing"));
                         EXPECT_THAT(back, Not(HasSubstr("connected")));
                     }},
        // AirPlay chosen during a cast takes the video over; ending an earlier AirPlay route
        // during a cast leaves the cast on the lock screen.
        HostCastCase{"AirPlayAndCasting",
                     kPlayEpisode + "cast Living Room TV\n"
                                    "wait 3\n"
                                    "airplay Bedroom TV\n"
                                    "wait 3\n"
                                    "echo == taken over\n"
                                    "tree --json\n"
                                    "cast Living Room TV\n"
                                    "wait 3\n"
                                    "airplay off\n"
                                    "wait 1\n"
                                    "echo == airplay off\n"
                                    "tree --json\n"
                                    "lockscreen\n",
                     [](const HostRun& run) {
                         const auto takenOver = HostTree::expectedOfStep(run, "taken over");
                         EXPECT_TRUE(HostTree::findText(takenOver, "Playing on Bedroom TV"));
                         expectReceiver(takenOver, "no session)", false);
                         expectReceiver(HostTree::expectedOfStep(run, "airplay off"), "connected)",
                                        true);
                         EXPECT_THAT(echoedStep(run, "airplay off"),
                                     HasSubstr(R"(lockscreen: {"albumTitle":"Harbour Lights")"));
                     }},
        // A video that may not be cast keeps no control but close and the buttons of the route
        // and the cast; the chooser brings it back to play here.
        HostCastCase{"AVideoThatCannotBeCast",
                     playVideo("island-escape", "ie-s01e02") + "cast Living Room TV\n"
                                                               "wait 3\n"
                                                               "echo == cannot cast\n"
                                                               "tree --json\n"
                                                               "tap #castDeviceChooserButton\n"
                                                               "tap Stop casting\n"
                                                               "wait 3\n"
                                                               "tap #videoPlaybackView\n"
                                                               "echo == here\n"
                                                               "tree --json\n",
                     [](const HostRun& run) {
                         const auto refused = HostTree::expectedOfStep(run, "cannot cast");
                         EXPECT_TRUE(HostTree::findText(refused, "This video can't be cast."));
                         expectHidden(refused, "errorView", false);
                         expectHidden(refused, "playPauseButton", true);
                         expectHidden(refused, "progressSlider", true);
                         const auto here = HostTree::expectedOfStep(run, "here");
                         expectReceiver(here, "no session)", false);
                         expectHidden(here, "errorView", true);
                         expectHidden(here, "playPauseButton", false);
                     }},
        // The television ends the session, then refuses the next one: the video plays here.
        HostCastCase{"TheTelevisionsSide",
                     kPlayEpisode + "cast Living Room TV\n"
                                    "wait 3\n"
                                    "cast end\n"
                                    "wait 3\n"
                                    "echo == ended\n"
                                    "tree --json\n"
                                    "cast fail\n"
                                    "cast Living Room TV\n"
                                    "wait 3\n"
                                    "echo == refused\n"
                                    "tree --json\n",
                     [](const HostRun& run) {
                         const auto ended = HostTree::expectedOfStep(run, "ended");
                         expectReceiver(ended, "no session): idle", false);
                         const auto elapsed = HostTree::find(ended, "elapsedTimeLabel");
                         ASSERT_TRUE(elapsed);
                         EXPECT_THAT(elapsed->text, Optional(MatchesRegex("[0-9]+:[0-9]+")));
                         expectReceiver(HostTree::expectedOfStep(run, "refused"), "no session)",
                                        false);
                     }}),
    [](const testing::TestParamInfo<HostCastCase>& info) { return info.param.name; });

}  // namespace
