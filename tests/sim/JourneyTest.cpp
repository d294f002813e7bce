// Journeys a viewer takes through the whole app: the host runs a script against its devserver,
// and each step's tree and the devserver's records are checked. The screenshots stay in the
// build folder (journeys/<journey>/) for a person to look at.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "tests/sim/HostRun.h"
#include "tests/sim/HostTree.h"
#include "tests/sim/ViewerScreens.h"

namespace {

using lumora::test::echoedStep;
using lumora::test::HostRun;
using lumora::test::HostTree;
using lumora::test::HostView;
using lumora::test::kClosePlayer;
using lumora::test::runJourney;
using testing::Contains;
using testing::Field;
using testing::HasSubstr;
using testing::Not;
using testing::Optional;
using testing::StartsWith;

// The request lines the devserver recorded for a path.
std::string requestLine(const std::string& path) {
    // The fragment ends in the closing quote, so "dashboard" matches only the record of
    // /vela-api/v3/dashboard and not of a longer path such as dashboard/extra.
    return "\"path\":\"/vela-api/v3/" + path + "\"";
}

// How many times `part` appears in `text`, so a test can tell one request from two in the
// devserver's records.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search starts again one past the last match, so overlapping matches all count: "aa"
    // appears twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The show page a link opened over the home screen, titled `title`; with `playing`, the player its
// video opened over the page once it was loaded.
void expectShowPage(const HostRun& run, const std::string& step, const std::string& title,
                    bool playing = false) {
    // ASSERT_TRUE returns only from this helper when the step printed no tree; the test itself
    // goes on, marked as failed.
    const auto tree = HostTree::ofStep(run, step);
    ASSERT_TRUE(tree) << run.output;
    // With the player open, the page's title is looked for as any text in the tree, and
    // expectShowPageTitled is not used.
    if (playing) {
        EXPECT_TRUE(HostTree::find(*tree, "videoPlaybackView")) << run.output;
        EXPECT_TRUE(HostTree::findText(*tree, title)) << run.output;
        return;
    }
    lumora::test::expectShowPageTitled(*tree, title);
}

// Neither a show page nor a player was opened, over the home screen.
void expectNothingOpened(const HostRun& run, const std::string& step) {
    const auto tree = HostTree::ofStep(run, step);
    ASSERT_TRUE(tree) << run.output;
    // The home screen's collection must still be in the tree while neither the show page's
    // collection nor the player is.
    EXPECT_TRUE(HostTree::find(*tree, "dashboardCollection")) << run.output;
    EXPECT_FALSE(HostTree::find(*tree, "showCollectionView")) << run.output;
    EXPECT_FALSE(HostTree::find(*tree, "videoPlaybackView")) << run.output;
}

// Each "echo == name" line in the script starts the step that echoedStep and ofStep later find by
// that name, so the names in the checks below must match the echoed ones.
TEST(JourneyTest, OfflineAtLaunchThenOfflineOnTheHomeScreen) {
    // The journey's name also names its screenshot folder; --offline starts the host with no
    // network, and "network on" and "network off" switch it during the run.
    const auto run = runJourney("4-offline", "--signed-in viewer@lumora.test --offline",
                                "echo == offline launch\n"
                                "idle\n"
                                "tree --json\n"
                                "server requests /vela-api/\n"
                                "screenshot 1-try-again.png\n"
                                "echo == network back\n"
                                "network on\n"
                                "tap #tryAgainView\n"
                                "idle\n"
                                "tap #okButton\n"
                                "idle\n"
                                "tree --json\n"
                                "server requests /vela-api/\n"
                                "screenshot 2-home.png\n"
                                "echo == offline refresh\n"
                                "network off\n"
                                "drag #dashboardCollection 0 300\n"
                                "idle\n"
                                "tree --json\n"
                                "server requests /vela-api/v3/dashboard\n"
                                "screenshot 3-no-connection.png\n"
                                "echo == retry\n"
                                "network on\n"
                                "tap #retryTappableView\n"
                                "idle\n"
                                "tree --json\n"
                                "server requests /vela-api/v3/dashboard\n"
                                "screenshot 4-retried.png\n");
    // A status of 0 means that every command of the script ran without failing.
    EXPECT_EQ(run.exitStatus, 0) << run.output;

    // The launch screen offers to try again, and nothing reached the server.
    const auto offline = HostTree::ofStep(run, "offline launch");
    ASSERT_TRUE(offline) << run.output;
    EXPECT_TRUE(HostTree::find(*offline, "tryAgainLabel")) << run.output;
    const auto tryAgain = HostTree::find(*offline, "tryAgainView");
    ASSERT_TRUE(tryAgain) << run.output;
    EXPECT_TRUE(tryAgain->shown) << testing::PrintToString(*tryAgain);
    EXPECT_FALSE(HostTree::find(*offline, "dashboardCollection"));
    // The step's echoed output holds the devserver's requests under /vela-api/, so no match means
    // the offline launch sent none.
    EXPECT_THAT(echoedStep(run, "offline launch"), Not(HasSubstr("/vela-api/")));

    // Its tap loads the app parameters, then the home screen loads its data, over the screen.
    const auto home = echoedStep(run, "network back");
    const auto homeTree = HostTree::ofStep(run, "network back");
    ASSERT_TRUE(homeTree) << run.output;
    // This screen rectangle is also used by the lambda below for the later steps, so those checks
    // assume the window's frame did not change.
    const CGRect screen = HostTree::screen(*homeTree);
    const auto dashboard = HostTree::find(*homeTree, "dashboardCollection");
    ASSERT_TRUE(dashboard) << home;
    EXPECT_EQ(dashboard->frame, screen);
    EXPECT_TRUE(dashboard->shown);
    EXPECT_TRUE(HostTree::find(*homeTree, "heroCell")) << home;
    // The devserver's request records add up over the whole run: here they hold exactly one fetch
    // of the app parameters and one of the dashboard, while the history only has to be there at
    // least once.
    EXPECT_EQ(occurrences(home, requestLine("app-params/iphone")), 1);
    EXPECT_EQ(occurrences(home, requestLine("dashboard")), 1);
    EXPECT_THAT(home, HasSubstr(requestLine("user/history")));

    // At `step`: the collection over the screen, at `alpha`; the banner across its top, shown
    // or hidden.
    const auto expectCollectionAndBanner = [&](const std::string& step, CGFloat alpha,
                                               bool bannerShown) {
        const auto tree = HostTree::ofStep(run, step);
        ASSERT_TRUE(tree) << run.output;
        const auto collection = HostTree::find(*tree, "dashboardCollection");
        const auto banner = HostTree::find(*tree, "noInternetBanner");
        // Both views must exist before they are used; the step's name shows which call failed.
        ASSERT_TRUE(collection && banner) << step << "\n" << run.output;
        EXPECT_EQ(collection->frame, screen) << step;
        EXPECT_EQ(collection->alpha, alpha) << step;
        // The banner is 44 points tall at the collection's origin and as wide as the screen, e.g.
        // 0, 0, 320, 44 on a screen 320 points wide.
        EXPECT_EQ(banner->frame, CGRectMake(0, 0, screen.size.width, 44)) << step;
        EXPECT_EQ(banner->shown, bannerShown) << step;
        // shown also depends on the superviews and on alpha, so the banner's own hidden flag is
        // checked as well.
        EXPECT_EQ(banner->hidden, !bannerShown) << step;
    };

    // Pulled without a network: the banner and the error over a transparent collection, and
    // no request.
    expectCollectionAndBanner("offline refresh", 0, true);
    // An offline pull leaves the collection at alpha 0 with the error message over it.
    const auto noConnection = HostTree::ofStep(run, "offline refresh");
    ASSERT_TRUE(noConnection) << run.output;
    EXPECT_TRUE(HostTree::findText(*noConnection, "No internet connection")) << run.output;
    EXPECT_TRUE(HostTree::find(*noConnection, "errorMessageLabel")) << run.output;
    // Still 1, the fetch of the network back step: the pull without a network added no dashboard
    // request to the records.
    EXPECT_EQ(occurrences(echoedStep(run, "offline refresh"), requestLine("dashboard")), 1);

    // The retry reaches the server and brings the home screen back, without the banner.
    expectCollectionAndBanner("retry", 1, false);
    // 2: the retry added one dashboard request to the one from before.
    EXPECT_EQ(occurrences(echoedStep(run, "retry"), requestLine("dashboard")), 2);
}

// --launch-push hands the host a push to launch with, for the cold start; "background" followed by
// "push" delivers the second push while the app is running.
TEST(JourneyTest, PushesOpenTheirShowAndVideoFromAColdStartAndWhileRunning) {
    const auto run =
        runJourney("5-push",
                   "--signed-in viewer@lumora.test --launch-push "
                   "'{\"link\": {\"type\": \"video\", \"showId\": \"night-ward\", "
                   "\"videoId\": \"nw-s01e02\"}}'",
                   "echo == cold start\n"
                   "wait 4\n"
                   "tree --json\n"
                   "server requests /show/\n"
                   "screenshot 1-cold-start.png\n"
                   "echo == while running\n" +
                       kClosePlayer +
                       "tap #closeButton\n"
                       "idle\n"
                       "background\n"
                       "push {\"link\": {\"type\": \"show\", \"showId\": \"harbour-lights\"}}\n"
                       "idle\n"
                       "tree --json\n"
                       "server requests /push/\n"
                       "screenshot 2-while-running.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The cold start fetched the show named in the push.
    EXPECT_THAT(echoedStep(run, "cold start"), HasSubstr(requestLine("show/night-ward")));
    // The push's video id opens the player over the show page.
    expectShowPage(run, "cold start", "Night Ward", true);
    expectShowPage(run, "while running", "Harbour Lights");
    // /push/send lies outside /vela-api/v3, so its record is matched directly and not through
    // requestLine.
    EXPECT_THAT(echoedStep(run, "while running"), HasSubstr("\"path\":\"/push/send\""));
    // No step in the whole run printed a refused presentation.
    EXPECT_THAT(run.output, Not(HasSubstr("Refused to present")));
}

// A show link at launch opens only the show page; an episode link while running opens the show and
// then its player.
TEST(JourneyTest, WebLinksOpenTheirShowAndVideoFromAColdStartAndWhileRunning) {
    const auto run =
        runJourney("5-link",
                   "--signed-in viewer@lumora.test --launch-url "
                   "https://www.vela.example/shows/comedy/flatmates",
                   "echo == cold start\n"
                   "idle\n"
                   "tree --json\n"
                   "screenshot 1-cold-start.png\n"
                   "echo == while running\n"
                   "tap #closeButton\n"
                   "idle\n"
                   "openurl https://www.vela.example/shows/drama/series-1/night-ward/nw-s01e03\n"
                   "wait 4\n"
                   "tree --json\n"
                   "server requests /show/\n"
                   "screenshot 2-while-running.png\n"
                   "echo == not a link of the app\n" +
                       kClosePlayer +
                       "tap #closeButton\n"
                       "idle\n"
                       "openurl https://www.vela.example/about\n"
                       "idle\n"
                       "tree --json\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    expectShowPage(run, "cold start", "Flatmates");
    const auto running = echoedStep(run, "while running");
    // After each openurl the host prints whether the app took or refused the link.
    EXPECT_THAT(running, HasSubstr("openurl: the app takes the link"));
    EXPECT_THAT(running, HasSubstr(requestLine("show/night-ward")));
    expectShowPage(run, "while running", "Night Ward", true);
    EXPECT_THAT(echoedStep(run, "not a link of the app"),
                HasSubstr("openurl: the app refuses the link"));
    // A page of the site the app does not handle is refused and leaves the home screen alone.
    expectNothingOpened(run, "not a link of the app");
}

// --minimum-build 121 sets the lowest build the devserver's parameters allow, so the forced update
// alert comes up at launch.
TEST(JourneyTest, ABuildBelowTheMinimumIsToldToUpdateAndTakesNoLinks) {
    const auto run =
        runJourney("6-forced-update", "--signed-in viewer@lumora.test --minimum-build 121",
                   "echo == launch\n"
                   "idle\n"
                   "tree --json\n"
                   "screenshot 1-forced-update.png\n"
                   "echo == update now\n"
                   "tap #primaryButton\n"
                   "idle\n"
                   "opened\n"
                   "tree --json\n"
                   "screenshot 2-after-the-button.png\n"
                   "echo == a link after the alert\n"
                   "openurl https://www.vela.example/shows/drama/night-ward\n"
                   "idle\n"
                   "tree --json\n"
                   "echo == next activation\n"
                   "background\n"
                   "foreground\n"
                   "idle\n"
                   "tree --json\n"
                   "server requests app-params\n"
                   "screenshot 3-next-activation.png\n"
                   "echo == links refused\n"
                   "background\n"
                   "push {\"link\": {\"type\": \"show\", \"showId\": \"night-ward\"}}\n"
                   "idle\n"
                   "openurl https://www.vela.example/shows/drama/series-1/night-ward/nw-s01e02\n"
                   "idle\n"
                   "tree --json\n"
                   "screenshot 4-links-refused.png\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The forced alert, the key window, with its one button, over the home screen the launch
    // went on to.
    const auto expectAlert = [&](const std::string& step) {
        const auto tree = HostTree::ofStep(run, step);
        ASSERT_TRUE(tree) << run.output;
        // The alert is found as the window at level 40; window gives none when no window has that
        // level.
        const auto alert = HostTree::window(*tree, 40);
        ASSERT_TRUE(alert) << step << "\n" << run.output;
        EXPECT_TRUE(alert->key) << step;
        // views of the alert's own node lists only that window's views, so the message has to be
        // inside the alert.
        EXPECT_THAT(
            HostTree::views(*alert->node),
            Contains(Field(&HostView::text,
                           Optional(StartsWith("This version of Lumora is no longer supported.")))))
            << step;
        EXPECT_TRUE(HostTree::find(*alert->node, "primaryButton")) << step;
        // No second button anywhere in the tree, not only in the alert.
        EXPECT_FALSE(HostTree::find(*tree, "secondaryButton")) << step;
        // The home screen is there under the alert.
        EXPECT_TRUE(HostTree::find(*tree, "dashboardCollection")) << step;
    };
    expectAlert("launch");

    // The button opens the update page and the alert goes.
    EXPECT_THAT(echoedStep(run, "update now"),
                HasSubstr("opened: https://apps.vela.example/lumora/iphone\n"));
    const auto updated = HostTree::ofStep(run, "update now");
    ASSERT_TRUE(updated) << run.output;
    EXPECT_TRUE(HostTree::find(*updated, "dashboardCollection")) << run.output;
    // No window at level 40 is left once the button was tapped.
    EXPECT_FALSE(HostTree::window(*updated, 40)) << run.output;

    // Even with the alert gone, a web link opens nothing.
    expectNothingOpened(run, "a link after the alert");

    // Becoming active fetches the parameters again, and the alert is back.
    expectAlert("next activation");
    // 2: the launch's fetch plus the one at becoming active, since the records add up over the
    // run.
    EXPECT_EQ(occurrences(echoedStep(run, "next activation"), requestLine("app-params/iphone")), 2);

    // Neither an opened push nor a web link opens anything for the rest of the run.
    expectNothingOpened(run, "links refused");
    // The refused links leave the alert up.
    expectAlert("links refused");
}

}  // namespace
