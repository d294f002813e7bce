// A viewer's journeys through the whole app: the host runs a script against its devserver, and
// each step's tree, the identity service's record and the cast receiver's state are checked. The
// screenshots stay in the build folder (journeys/<journey>/) for a person to look at.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/sim/HostRun.h"

namespace {

using lumora::test::HostRun;
using lumora::test::kClosePlayer;
using lumora::test::kFillInNorasRegistration;
using lumora::test::runJourney;
using lumora::test::skipForward;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// What the run printed for the step that ends with the screenshot `file`: from the previous
// screenshot line up to this one.
std::string step(const HostRun& run, const std::string& file) {
    const auto end = run.output.find(file + "\n");
    if (end == std::string::npos) {
        return {};
    }
    const auto lineStart = run.output.rfind('\n', end);
    const auto previous =
        lineStart == std::string::npos ? lineStart : run.output.rfind("screenshot: ", lineStart);
    const auto begin = previous == std::string::npos ? 0 : previous;
    return run.output.substr(begin, end - begin);
}

// The line the `account` command printed for `email`, as JSON.
nlohmann::json account(const std::string& text, const std::string& email) {
    const std::string prefix = "account " + email + ": ";
    const auto at = text.find(prefix);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + prefix.size();
    return nlohmann::json::parse(text.substr(start, text.find('\n', start) - start), nullptr,
                                 false);
}

TEST(ViewerJourneyTest, ANewViewerRegistersWatchesAnEpisodeFindsItToFinishAndSignsOut) {
    const auto run = runJourney("1-new-viewer", "--quit-when-done --device phone-small",
                                "idle\n"
                                "screenshot 01-onboarding.png\n"
                                "drag #pageView -320 0\n"
                                "idle\n"
                                "tree\n"
                                "screenshot 02-onboarding-page-two.png\n" +
                                    kFillInNorasRegistration +
                                    "tap #termsAndConditionsTouchRegion\n"
                                    "screenshot 03-registration.png\n"
                                    "tap #actionButton\n"
                                    "idle\n"
                                    "tree\n"
                                    "account nora@lumora.test\n"
                                    "screenshot 04-welcome.png\n"
                                    "tap #actionButton\n"
                                    "idle\n"
                                    "tap #okButton\n"
                                    "wait 1\n"
                                    "tree\n"
                                    "screenshot 05-home.png\n"
                                    "tap #heroCell\n"
                                    "idle\n"
                                    "tree\n"
                                    "screenshot 06-show.png\n"
                                    "tap #episodeCell\n"
                                    "wait 5\n"
                                    "tree\n"
                                    "screenshot 07-pre-roll.png\n"
                                    "wait 30\n"
                                    "tree\n"
                                    "screenshot 08-playing.png\n" +
                                    kClosePlayer +
                                    "tap #closeButton\n"
                                    "idle\n"
                                    // The home screen reads the watch positions at its next load.
                                    "drag #dashboardCollection 0 300\n"
                                    "idle\n"
                                    "drag #dashboardCollection 0 -250\n"
                                    "idle\n"
                                    "tree\n"
                                    "server history\n"
                                    "screenshot 09-finish-watching.png\n"
                                    "tap #settingsButton\n"
                                    "idle\n"
                                    "tap Log out\n"
                                    "idle\n"
                                    "tap #primaryButton\n"
                                    "idle\n"
                                    "tree\n"
                                    "account nora@lumora.test\n"
                                    "screenshot 10-signed-out.png\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    EXPECT_THAT(step(run, "02-onboarding-page-two.png"), HasSubstr("#registerButton"));

    // Registered by e-mail, with a live session and the typed name.
    const auto welcome = step(run, "04-welcome.png");
    EXPECT_THAT(welcome, HasSubstr("\"Welcome, Nora!\""));
    const auto registered = account(welcome, "nora@lumora.test");
    ASSERT_TRUE(registered.is_object()) << welcome;
    EXPECT_EQ(registered["loginProvider"], "site");
    EXPECT_EQ(registered["liveSessions"], 1);
    EXPECT_EQ(registered["profile"]["firstName"], "Nora");

    // Home, with nothing to finish yet; the hero opens its show.
    const auto home = step(run, "05-home.png");
    EXPECT_THAT(home, HasSubstr("#dashboardCollection"));
    EXPECT_THAT(home, Not(HasSubstr("\"FINISH WATCHING\"")));
    const auto show = step(run, "06-show.png");
    EXPECT_THAT(show, HasSubstr("#showHero.name (13, 12, 294, 30) \"Harbour Lights\""));
    EXPECT_THAT(show, HasSubstr("#episodeCell.title"));

    // The episode opens with its pre-roll, then plays the programme.
    EXPECT_THAT(step(run, "07-pre-roll.png"),
                HasSubstr("#adCountLabel (207, 6, 353, 44) \"Ad 1 of 2\""));
    const auto playing = step(run, "08-playing.png");
    EXPECT_THAT(playing, ContainsRegex("#elapsedTimeLabel \\([^)]*\\) \"00:[0-9][0-9]\"\n"));
    EXPECT_THAT(playing, HasSubstr("#adCountLabel (207, 6, 353, 44) hidden"));

    // Back home, the strip holds the episode at the position played: its bar a sliver of the
    // 44-minute episode, well under a tenth of the tile.
    const auto finishWatching = step(run, "09-finish-watching.png");
    EXPECT_THAT(finishWatching, HasSubstr("\"FINISH WATCHING\""));
    // The devserver holds the position the player reported on closing.
    EXPECT_THAT(finishWatching,
                ContainsRegex("\"currentPosition\":[1-3][0-9]\\.[0-9]+,\"isComplete\":false,"
                              "\"lastWatchedDate\":\"[-0-9T:]+Z\","
                              "\"user\":\"nora@lumora.test\",\"videoId\":\"hl-s01e01\""));
    EXPECT_THAT(finishWatching,
                HasSubstr("#historyCell.episode (10, 25, 226, 18) \"The New Harbourmaster\""));
    const auto bar = finishWatching.find("#historyCell.progressBar (");
    ASSERT_NE(bar, std::string::npos) << finishWatching;
    double x = 0, y = 0, width = 0;
    ASSERT_EQ(std::sscanf(finishWatching.c_str() + bar, "#historyCell.progressBar (%lf, %lf, %lf",
                          &x, &y, &width),
              3);
    EXPECT_GT(width, 0.5);
    EXPECT_LT(width, 28);

    // Logging out ends the session and returns to the sign-in flow.
    const auto signedOut = step(run, "10-signed-out.png");
    EXPECT_THAT(signedOut, HasSubstr("#loginButton"));
    EXPECT_THAT(signedOut, Not(HasSubstr("#dashboardCollection")));
    EXPECT_EQ(account(signedOut, "nora@lumora.test")["liveSessions"], 0) << signedOut;
}

TEST(ViewerJourneyTest, AViewerLogsInSearchesOpensAResultAndWatchesAChannel) {
    const auto run = runJourney("2-search-and-live", "--quit-when-done --device phone",
                                "idle\n"
                                "tap #loginButton\n"
                                "idle\n"
                                "tap #emailFieldView\n"
                                "idle\n"
                                "type binger@lumora.test\n"
                                "key return\n"
                                "type lumora-binger-2\n"
                                "screenshot 1-log-in.png\n"
                                "key return\n"
                                "tap #actionButton\n"
                                "idle\n"
                                "tap #okButton\n"
                                "wait 1\n"
                                "tree\n"
                                "account binger@lumora.test\n"
                                "screenshot 2-home.png\n"
                                "tap #searchButton\n"
                                "idle\n"
                                "tap #searchTextField\n"
                                "type cold\n"
                                "idle\n"
                                "tree\n"
                                "screenshot 3-results.png\n"
                                "tap Cold Ledger\n"
                                "idle\n"
                                "tree\n"
                                "screenshot 4-show.png\n"
                                "tap #closeButton\n"
                                "idle\n"
                                "tap #searchButton\n"
                                "idle\n"
                                "tap #searchTextField\n"
                                "idle\n"
                                "tree\n"
                                "screenshot 5-recent-searches.png\n"
                                "tap #closeButton\n"
                                "idle\n"
                                "tap #livestreamButton\n"
                                "idle\n"
                                "tree\n"
                                "screenshot 6-live.png\n"
                                "tap #showLabel\n"
                                "wait 6\n"
                                "tree\n"
                                "screenshot 7-channel.png\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    const auto home = step(run, "2-home.png");
    EXPECT_THAT(home, HasSubstr("#dashboardCollection"));
    EXPECT_EQ(account(home, "binger@lumora.test")["liveSessions"], 1) << home;

    // The typed text finds its show, which opens its page.
    const auto results = step(run, "3-results.png");
    EXPECT_THAT(results, HasSubstr("#showTitleLabel"));
    EXPECT_THAT(results, HasSubstr("\"Cold Ledger\""));
    EXPECT_THAT(step(run, "4-show.png"),
                HasSubstr("#showHero.name (14, 12, 347, 30) \"Cold Ledger\""));

    // The next search starts with it as the first recent search, right under its header (the
    // table lists its floating headers after its rows).
    const auto recent = step(run, "5-recent-searches.png");
    EXPECT_THAT(recent, ContainsRegex("QVSearchRecentShowsTableViewCell \\(0, 72, 375, 46\\)\n"
                                      "[^\n]*\n[^\n]*#showTitleLabel [^\n]*\"Cold Ledger\""));
    EXPECT_THAT(recent, ContainsRegex("QVSearchGenresHeaderView \\(0, 0, 375, 72\\)\n"
                                      "[^\n]*\n[^\n]*\"Recent searches\""));

    // The live list, and its channel playing live.
    const auto live = step(run, "6-live.png");
    EXPECT_THAT(live, HasSubstr("#livestreamTableView"));
    EXPECT_THAT(live, HasSubstr("#startTimeLabel (0, 0, 251, 22) \"Started at"));
    const auto channel = step(run, "7-channel.png");
    // The live player turns the phone to landscape.
    EXPECT_THAT(channel, HasSubstr("AVPlayerView (0, 0, 667, 375)"));
    EXPECT_THAT(channel, HasSubstr("#doneButton"));
}

TEST(ViewerJourneyTest, AnEpisodeGoesThroughItsMidRollToTheReceiverBackAndOnToTheNext) {
    // Vera stopped "Low Tide" at 20:40; its breaks are at 0:00 and 28:29, its credits at 43:15.
    const auto run = runJourney("3-mid-roll-cast-up-next",
                                "--quit-when-done --signed-in viewer@lumora.test --device phone",
                                "idle\n"
                                "tap #okButton\n"
                                "wait 1\n"
                                "tap #historyCell\n"
                                "wait 22\n" +
                                    skipForward(14) +
                                    "wait 36\n"
                                    "tree\n"
                                    "screenshot 1-mid-roll.png\n"
                                    "cast Living Room TV\n"
                                    "wait 3\n"
                                    "tree\n"
                                    "screenshot 2-casting-the-break.png\n"
                                    "wait 26\n"
                                    "tree\n"
                                    "screenshot 3-casting.png\n"
                                    "cast off\n"
                                    "wait 22\n"
                                    "tree\n"
                                    "screenshot 4-back-on-the-phone.png\n" +
                                    skipForward(30) +
                                    "tree\n"
                                    "screenshot 5-credits.png\n"
                                    "wait 40\n"
                                    "tree\n"
                                    "screenshot 6-next-episode.png\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    const auto midRoll = step(run, "1-mid-roll.png");
    EXPECT_THAT(midRoll, HasSubstr("#adCountLabel (207, 6, 452, 44) \"Ad 1 of 3\""));
    EXPECT_THAT(midRoll, HasSubstr("#elapsedTimeLabel (207, 6, 64, 44) \"28:2"));

    // The receiver takes the break where the phone was, then the programme after it.
    const auto castBreak = step(run, "2-casting-the-break.png");
    EXPECT_THAT(castBreak, HasSubstr("\"Casting to Living Room TV\""));
    EXPECT_THAT(castBreak, ContainsRegex("cast receiver: Living Room TV \\(connected\\): ad "
                                         "\"hl-s01e02\" at 1709\\.0 of 2670\\.0 s, playing"));
    const auto casting = step(run, "3-casting.png");
    EXPECT_THAT(casting, ContainsRegex("cast receiver: Living Room TV \\(connected\\): content "
                                       "\"hl-s01e02\" at 17[1-3][0-9]\\.[0-9] of 2670\\.0 s"));

    // Back on the phone, after its pre-roll, at the receiver's position (28:3x-28:5x).
    const auto back = step(run, "4-back-on-the-phone.png");
    EXPECT_THAT(back, HasSubstr("cast receiver: Living Room TV (no session): idle"));
    EXPECT_THAT(back, ContainsRegex("#elapsedTimeLabel \\([^)]*\\) \"28:[3-5][0-9]\""));
    EXPECT_THAT(back, Not(HasSubstr("\"Casting to Living Room TV\"")));

    // In the credits, up next offers the next episode, and plays it when this one ends.
    const auto credits = step(run, "5-credits.png");
    EXPECT_THAT(credits, HasSubstr("#upNextVideoTitleLabel"));
    EXPECT_THAT(credits, HasSubstr("\"The Lighthouse Keeper\""));
    EXPECT_THAT(credits, ContainsRegex("#elapsedTimeLabel \\([^)]*\\) \"4[34]:[0-5][0-9]\""));
    // The next episode plays, and up next now offers the one after it.
    EXPECT_THAT(step(run, "6-next-episode.png"), HasSubstr("\"Salt and Silver\""));
}

}  // namespace
