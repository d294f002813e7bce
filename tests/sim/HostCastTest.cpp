// Casting and AirPlay as a viewer meets them on the host: the cast button's chooser, the route
// button's picker, the television's side of a session, a video that may not be cast.

#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/HostRun.h"

namespace {

using lumora::test::echoedStep;
using lumora::test::openVideoFromAPush;
using lumora::test::runHost;
using lumora::test::TemporaryFolder;
using testing::ContainsRegex;
using testing::Not;

// Opens a video full screen from a pushed link the viewer opens, and shows its controls.
std::string playVideo(const std::string& showId, const std::string& videoId) {
    return openVideoFromAPush(showId, videoId) + "wait 4\ntap #videoPlaybackView\n";
}

const std::string kPlayEpisode = playVideo("harbour-lights", "hl-s01e02");

struct HostCastCase {
    const char* name;
    std::string script;
    // Patterns (regular expressions) of what the step echoed as "== STEP" prints, and of what it
    // must not.
    std::vector<std::pair<std::string, std::string>> shows;
    std::vector<std::pair<std::string, std::string>> hides;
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
    for (const auto& [step, text] : given.shows) {
        EXPECT_THAT(echoedStep(run, step), ContainsRegex(text)) << step << "\n" << run.output;
    }
    for (const auto& [step, text] : given.hides) {
        EXPECT_THAT(echoedStep(run, step), Not(ContainsRegex(text))) << step << "\n" << run.output;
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
                                    "tree\n"
                                    "tap Living Room TV\n"
                                    "wait 3\n"
                                    "echo == casting\n"
                                    "tree\n"
                                    "tap #exitFullscreenButton\n"
                                    "idle\n"
                                    "tap #watchLatestEpisodeButton\n"
                                    "wait 3\n"
                                    "tap #castDeviceChooserButton\n"
                                    "echo == connected chooser\n"
                                    "tree\n"
                                    "tap Stop casting\n"
                                    "wait 3\n"
                                    "echo == stopped\n"
                                    "tree\n",
                     {{"chooser", "\"Cast to\""},
                      {"chooser", "\"Living Room TV\""},
                      {"casting", "\"Casting to Living Room TV\""},
                      {"casting", R"(Living Room TV \(connected\): content)"},
                      {"connected chooser", "\"Stop casting\""},
                      {"stopped", R"(Living Room TV \(no session\))"}},
                     {{"casting", R"(#castDeviceChooser \()"}, {"stopped", "Casting to"}}},
        // The route button's picker lists the phone and the AirPlay devices in reach.
        HostCastCase{"TheRouteButtonsPicker",
                     kPlayEpisode + "tap #airplayRouteButton\n"
                                    "echo == picker\n"
                                    "tree\n"
                                    "tap Bedroom TV\n"
                                    "wait 1\n"
                                    "echo == airplay\n"
                                    "tree\n"
                                    "airplay\n"
                                    "tap #airplayRouteButton\n"
                                    "tap iPhone\n"
                                    "wait 1\n"
                                    "echo == back\n"
                                    "airplay\n"
                                    "lockscreen\n",
                     {{"picker", "\"AirPlay\""},
                      {"picker", "\"iPhone\""},
                      {"picker", "\"Kitchen Speaker\""},
                      {"airplay", "\"Playing on Bedroom TV\""},
                      {"airplay", R"(airplay: Bedroom TV \(video\), connected)"},
                      {"back", "lockscreen: nothing playing"}},
                     {{"airplay", R"(#airPlayRoutePicker \()"}, {"back", "connected"}}},
        // AirPlay chosen during a cast takes the video over; ending an earlier AirPlay route
        // during a cast leaves the cast on the lock screen.
        HostCastCase{"AirPlayAndCasting",
                     kPlayEpisode + "cast Living Room TV\n"
                                    "wait 3\n"
                                    "airplay Bedroom TV\n"
                                    "wait 3\n"
                                    "echo == taken over\n"
                                    "tree\n"
                                    "cast Living Room TV\n"
                                    "wait 3\n"
                                    "airplay off\n"
                                    "wait 1\n"
                                    "echo == airplay off\n"
                                    "tree\n"
                                    "lockscreen\n",
                     {{"taken over", "\"Playing on Bedroom TV\""},
                      {"taken over", R"(Living Room TV \(no session\))"},
                      {"airplay off", "\"Casting to Living Room TV\""},
                      {"airplay off", R"(lockscreen: \{"albumTitle":"Harbour Lights")"}},
                     {{"taken over", "Casting to"}}},
        // A video that may not be cast keeps no control but close and the buttons of the route
        // and the cast; the chooser brings it back to play here.
        HostCastCase{"AVideoThatCannotBeCast",
                     playVideo("island-escape", "ie-s01e02") + "cast Living Room TV\n"
                                                               "wait 3\n"
                                                               "echo == cannot cast\n"
                                                               "tree\n"
                                                               "tap #castDeviceChooserButton\n"
                                                               "tap Stop casting\n"
                                                               "wait 3\n"
                                                               "tap #videoPlaybackView\n"
                                                               "echo == here\n"
                                                               "tree\n",
                     {{"cannot cast", "This video can't be cast"},
                      {"cannot cast", R"(#playPauseButton \([^)]*\) hidden)"},
                      {"cannot cast", R"(#progressSlider \([^)]*\) hidden)"},
                      {"here", R"(#errorView \([^)]*\) hidden)"},
                      {"here", R"(Living Room TV \(no session\))"}},
                     {{"cannot cast", R"(#errorView \([^)]*\) hidden)"},
                      {"here", R"(#playPauseButton \([^)]*\) hidden)"}}},
        // The television ends the session, then refuses the next one: the video plays here.
        HostCastCase{"TheTelevisionsSide",
                     kPlayEpisode + "cast Living Room TV\n"
                                    "wait 3\n"
                                    "cast end\n"
                                    "wait 3\n"
                                    "echo == ended\n"
                                    "tree\n"
                                    "cast fail\n"
                                    "cast Living Room TV\n"
                                    "wait 3\n"
                                    "echo == refused\n"
                                    "tree\n",
                     {{"ended", R"(Living Room TV \(no session\): idle)"},
                      {"ended", R"(#elapsedTimeLabel \([^)]*\) "[0-9]+:[0-9]+")"},
                      {"refused", R"(Living Room TV \(no session\))"}},
                     {{"ended", "Casting to"}, {"refused", "Casting to"}}}),
    [](const testing::TestParamInfo<HostCastCase>& info) { return info.param.name; });

}  // namespace
