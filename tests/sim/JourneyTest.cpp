// Journeys a viewer takes through the whole app: the host runs a script against its devserver,
// and each step's tree and the devserver's records are checked. The screenshots stay in the
// build folder (journeys/<journey>/) for a person to look at.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "tests/sim/HostRun.h"

namespace {

using lumora::test::HostRun;
using lumora::test::kClosePlayer;
using lumora::test::runJourney;
using testing::HasSubstr;
using testing::Not;

// What the run printed for one step: from the line "== STEP" up to the next step.
std::string step(const HostRun& run, const std::string& name) {
    const auto begin = run.output.find("== " + name + "\n");
    if (begin == std::string::npos) {
        return {};
    }
    const auto end = run.output.find("\n== ", begin + 1);
    return run.output.substr(begin, end == std::string::npos ? end : end - begin);
}

// The request lines the devserver recorded for a path.
std::string requestLine(const std::string& path) {
    return "\"path\":\"/vela-api/v3/" + path + "\"";
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The show page a link opened over the home screen, titled `title`; with `playing`, the player
// its video opened over the page once it was loaded.
void expectShowPage(const std::string& stepText, const std::string& title, bool playing = false) {
    if (playing) {
        EXPECT_THAT(stepText, HasSubstr("#videoPlaybackView")) << stepText;
        EXPECT_THAT(stepText, HasSubstr("\"" + title + "\"")) << stepText;
    } else {
        EXPECT_THAT(stepText, HasSubstr("#showHero.name (14, 12, 347, 30) \"" + title + "\""))
            << stepText;
    }
}

// Neither a show page nor a player was opened.
void expectNothingOpened(const std::string& stepText) {
    EXPECT_THAT(stepText, Not(HasSubstr("#showCollectionView"))) << stepText;
    EXPECT_THAT(stepText, Not(HasSubstr("#videoPlaybackView"))) << stepText;
}

TEST(JourneyTest, OfflineAtLaunchThenOfflineOnTheHomeScreen) {
    const auto run = runJourney("4-offline", "--signed-in viewer@lumora.test --offline",
                                "echo == offline launch\n"
                                "idle\n"
                                "tree\n"
                                "server requests /vela-api/\n"
                                "screenshot 1-try-again.png\n"
                                "echo == network back\n"
                                "network on\n"
                                "tap #tryAgainView\n"
                                "idle\n"
                                "tap #okButton\n"
                                "idle\n"
                                "tree\n"
                                "server requests /vela-api/\n"
                                "screenshot 2-home.png\n"
                                "echo == offline refresh\n"
                                "network off\n"
                                "drag #dashboardCollection 0 300\n"
                                "idle\n"
                                "tree\n"
                                "server requests /vela-api/v3/dashboard\n"
                                "screenshot 3-no-connection.png\n"
                                "echo == retry\n"
                                "network on\n"
                                "tap #retryTappableView\n"
                                "idle\n"
                                "tree\n"
                                "server requests /vela-api/v3/dashboard\n"
                                "screenshot 4-retried.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;

    // The launch screen offers to try again, and nothing reached the server.
    const auto offline = step(run, "offline launch");
    EXPECT_THAT(offline, HasSubstr("UILabel #tryAgainLabel"));
    EXPECT_THAT(offline, Not(HasSubstr("#tryAgainView (24, 374, 327, 80) hidden")));
    EXPECT_THAT(offline, Not(HasSubstr("#dashboardCollection")));
    EXPECT_THAT(offline, Not(HasSubstr("/vela-api/")));

    // Its tap loads the app parameters, then the home screen loads its data.
    const auto home = step(run, "network back");
    EXPECT_THAT(home, HasSubstr("#dashboardCollection (0, 0, 375, 667)\n"));
    EXPECT_THAT(home, HasSubstr("#heroCell"));
    EXPECT_EQ(occurrences(home, requestLine("app-params/iphone")), 1);
    EXPECT_EQ(occurrences(home, requestLine("dashboard")), 1);
    EXPECT_THAT(home, HasSubstr(requestLine("user/history")));

    // Pulled without a network: the banner and the error over a hidden collection, and no
    // request.
    const auto noConnection = step(run, "offline refresh");
    EXPECT_THAT(noConnection, HasSubstr("#noInternetBanner (0, 0, 375, 44)\n"));
    EXPECT_THAT(noConnection, HasSubstr("\"No internet connection\""));
    EXPECT_THAT(noConnection, HasSubstr("#errorMessageLabel"));
    EXPECT_THAT(noConnection, HasSubstr("#dashboardCollection (0, 0, 375, 667) alpha 0"));
    EXPECT_EQ(occurrences(noConnection, requestLine("dashboard")), 1);

    // The retry reaches the server and brings the home screen back, without the banner.
    const auto retried = step(run, "retry");
    EXPECT_THAT(retried, HasSubstr("#dashboardCollection (0, 0, 375, 667)\n"));
    EXPECT_THAT(retried, HasSubstr("#noInternetBanner (0, 0, 375, 44) hidden"));
    EXPECT_EQ(occurrences(retried, requestLine("dashboard")), 2);
}

TEST(JourneyTest, PushesOpenTheirShowAndVideoFromAColdStartAndWhileRunning) {
    const auto run =
        runJourney("5-push",
                   "--signed-in viewer@lumora.test --launch-push "
                   "'{\"link\": {\"type\": \"video\", \"showId\": \"night-ward\", "
                   "\"videoId\": \"nw-s01e02\"}}'",
                   "echo == cold start\n"
                   "wait 4\n"
                   "tree\n"
                   "server requests /show/\n"
                   "screenshot 1-cold-start.png\n"
                   "echo == while running\n" +
                       kClosePlayer +
                       "tap #closeButton\n"
                       "idle\n"
                       "background\n"
                       "push {\"link\": {\"type\": \"show\", \"showId\": \"harbour-lights\"}}\n"
                       "idle\n"
                       "tree\n"
                       "server requests /push/\n"
                       "screenshot 2-while-running.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const auto coldStart = step(run, "cold start");
    EXPECT_THAT(coldStart, HasSubstr(requestLine("show/night-ward")));
    expectShowPage(coldStart, "Night Ward", true);
    const auto running = step(run, "while running");
    expectShowPage(running, "Harbour Lights");
    EXPECT_THAT(running, HasSubstr("\"path\":\"/push/send\""));
    EXPECT_THAT(run.output, Not(HasSubstr("Refused to present")));
}

TEST(JourneyTest, WebLinksOpenTheirShowAndVideoFromAColdStartAndWhileRunning) {
    const auto run =
        runJourney("5-link",
                   "--signed-in viewer@lumora.test --launch-url "
                   "https://www.vela.example/shows/comedy/flatmates",
                   "echo == cold start\n"
                   "idle\n"
                   "tree\n"
                   "screenshot 1-cold-start.png\n"
                   "echo == while running\n"
                   "tap #closeButton\n"
                   "idle\n"
                   "openurl https://www.vela.example/shows/drama/series-1/night-ward/nw-s01e03\n"
                   "wait 4\n"
                   "tree\n"
                   "server requests /show/\n"
                   "screenshot 2-while-running.png\n"
                   "echo == not a link of the app\n" +
                       kClosePlayer +
                       "tap #closeButton\n"
                       "idle\n"
                       "openurl https://www.vela.example/about\n"
                       "idle\n"
                       "tree\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    expectShowPage(step(run, "cold start"), "Flatmates");
    const auto running = step(run, "while running");
    EXPECT_THAT(running, HasSubstr("openurl: the app takes the link"));
    EXPECT_THAT(running, HasSubstr(requestLine("show/night-ward")));
    expectShowPage(running, "Night Ward", true);
    const auto refused = step(run, "not a link of the app");
    EXPECT_THAT(refused, HasSubstr("openurl: the app refuses the link"));
    expectNothingOpened(refused);
}

TEST(JourneyTest, ABuildBelowTheMinimumIsToldToUpdateAndTakesNoLinks) {
    const auto run =
        runJourney("6-forced-update", "--signed-in viewer@lumora.test --minimum-build 121",
                   "echo == launch\n"
                   "idle\n"
                   "tree\n"
                   "screenshot 1-forced-update.png\n"
                   "echo == update now\n"
                   "tap #primaryButton\n"
                   "idle\n"
                   "opened\n"
                   "tree\n"
                   "screenshot 2-after-the-button.png\n"
                   "echo == a link after the alert\n"
                   "openurl https://www.vela.example/shows/drama/night-ward\n"
                   "idle\n"
                   "tree\n"
                   "echo == next activation\n"
                   "background\n"
                   "foreground\n"
                   "idle\n"
                   "tree\n"
                   "server requests app-params\n"
                   "screenshot 3-next-activation.png\n"
                   "echo == links refused\n"
                   "background\n"
                   "push {\"link\": {\"type\": \"show\", \"showId\": \"night-ward\"}}\n"
                   "idle\n"
                   "openurl https://www.vela.example/shows/drama/series-1/night-ward/nw-s01e02\n"
                   "idle\n"
                   "tree\n"
                   "screenshot 4-links-refused.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const std::string alert = "UIWindow level 40 key";
    const std::string message = "\"This version of Lumora is no longer supported.";

    // The forced alert, with its one button, over the home screen the launch went on to.
    const auto launch = step(run, "launch");
    EXPECT_THAT(launch, HasSubstr(alert));
    EXPECT_THAT(launch, HasSubstr(message));
    EXPECT_THAT(launch, HasSubstr("#primaryButton"));
    EXPECT_THAT(launch, Not(HasSubstr("#secondaryButton")));
    EXPECT_THAT(launch, HasSubstr("#dashboardCollection"));

    // The button opens the update page and the alert goes.
    const auto updated = step(run, "update now");
    EXPECT_THAT(updated, HasSubstr("opened: https://apps.vela.example/lumora/iphone\n"));
    EXPECT_THAT(updated, Not(HasSubstr(alert)));

    const auto afterAlert = step(run, "a link after the alert");
    expectNothingOpened(afterAlert);

    // Becoming active fetches the parameters again, and the alert is back.
    const auto again = step(run, "next activation");
    EXPECT_THAT(again, HasSubstr(alert));
    EXPECT_THAT(again, HasSubstr(message));
    EXPECT_EQ(occurrences(again, requestLine("app-params/iphone")), 2);

    // Neither an opened push nor a web link opens anything for the rest of the run.
    const auto refused = step(run, "links refused");
    expectNothingOpened(refused);
    EXPECT_THAT(refused, HasSubstr(alert));
}

}  // namespace
