// A viewer's journeys through the whole app: the host runs a script against its devserver, and
// each step's tree, the identity service's record and the cast receiver's state are checked. The
// screenshots stay in the build folder (journeys/<journey>/) for a person to look at.
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/sim/HostRun.h"
#include "tests/sim/HostTree.h"
#include "tests/sim/ViewerScreens.h"

namespace {

using lumora::test::expectFirstToFinish;
using lumora::test::expectShowPageTitled;
using lumora::test::HostRun;
using lumora::test::HostTree;
using lumora::test::kClosePlayer;
using lumora::test::kFillInNorasRegistration;
using lumora::test::runJourney;
using lumora::test::skipForward;
using testing::Contains;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Optional;
using testing::StartsWith;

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

// The tree the step that ends with the screenshot `file` printed; none when it printed none.
std::optional<nlohmann::json> treeOf(const HostRun& run, const std::string& file) {
    return HostTree::after(step(run, file), "");
}

// The text of the first view with `id` in `tree`; none when there is no such view.
std::optional<std::string> textOf(const nlohmann::json& tree, const std::string& id) {
    const auto view = HostTree::find(tree, id);
    return view ? view->text : std::nullopt;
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
                                "tree --json\n"
                                "screenshot 02-onboarding-page-two.png\n" +
                                    kFillInNorasRegistration +
                                    "tap #termsAndConditionsTouchRegion\n"
                                    "screenshot 03-registration.png\n"
                                    "tap #actionButton\n"
                                    "idle\n"
                                    "tree --json\n"
                                    "account nora@lumora.test\n"
                                    "screenshot 04-welcome.png\n"
                                    "tap #actionButton\n"
                                    "idle\n"
                                    "tap #okButton\n"
                                    "wait 1\n"
                                    "tree --json\n"
                                    "screenshot 05-home.png\n"
                                    "tap #heroCell\n"
                                    "idle\n"
                                    "tree --json\n"
                                    "screenshot 06-show.png\n"
                                    "tap #episodeCell\n"
                                    "wait 5\n"
                                    "tree --json\n"
                                    "screenshot 07-pre-roll.png\n"
                                    "wait 30\n"
                                    "tree --json\n"
                                    "screenshot 08-playing.png\n" +
                                    kClosePlayer +
                                    "tap #closeButton\n"
                                    "idle\n"
                                    // The home screen reads the watch positions at its next load.
                                    "drag #dashboardCollection 0 300\n"
                                    "idle\n"
                                    "drag #dashboardCollection 0 -250\n"
                                    "idle\n"
                                    "tree --json\n"
                                    "server history\n"
                                    "screenshot 09-finish-watching.png\n"
                                    "tap #settingsButton\n"
                                    "idle\n"
                                    "tap Log out\n"
                                    "idle\n"
                                    "tap #primaryButton\n"
                                    "idle\n"
                                    "tree --json\n"
                                    "account nora@lumora.test\n"
                                    "screenshot 10-signed-out.png\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    const auto pageTwo = treeOf(run, "02-onboarding-page-two.png");
    ASSERT_TRUE(pageTwo) << run.output;
    EXPECT_TRUE(HostTree::find(*pageTwo, "registerButton")) << run.output;

    // Registered by e-mail, with a live session and the typed name.
    const auto welcome = step(run, "04-welcome.png");
    const auto welcomeTree = HostTree::after(welcome, "");
    ASSERT_TRUE(welcomeTree) << run.output;
    EXPECT_TRUE(HostTree::findText(*welcomeTree, "Welcome, Nora!")) << welcome;
    const auto registered = account(welcome, "nora@lumora.test");
    ASSERT_TRUE(registered.is_object()) << welcome;
    EXPECT_EQ(registered["loginProvider"], "site");
    EXPECT_EQ(registered["liveSessions"], 1);
    EXPECT_EQ(registered["profile"]["firstName"], "Nora");

    // Home, with nothing to finish yet; the hero opens its show.
    const auto home = treeOf(run, "05-home.png");
    ASSERT_TRUE(home) << run.output;
    EXPECT_TRUE(HostTree::find(*home, "dashboardCollection")) << run.output;
    EXPECT_FALSE(HostTree::findText(*home, "FINISH WATCHING")) << run.output;
    const auto show = treeOf(run, "06-show.png");
    ASSERT_TRUE(show) << run.output;
    expectShowPageTitled(*show, "Harbour Lights");
    EXPECT_TRUE(HostTree::find(*show, "episodeCell.title")) << run.output;

    // The episode opens with its pre-roll, its count where the elapsed time shows later, then
    // plays the programme.
    const auto preRoll = treeOf(run, "07-pre-roll.png");
    ASSERT_TRUE(preRoll) << run.output;
    const auto adCount = HostTree::find(*preRoll, "adCountLabel");
    ASSERT_TRUE(adCount) << run.output;
    EXPECT_EQ(adCount->text, "Ad 1 of 2");
    EXPECT_FALSE(adCount->hidden);
    EXPECT_TRUE(lumora::test::liesWithin(adCount->onScreen, HostTree::screen(*preRoll)));
    const auto playing = treeOf(run, "08-playing.png");
    ASSERT_TRUE(playing) << run.output;
    EXPECT_THAT(textOf(*playing, "elapsedTimeLabel"), Optional(MatchesRegex("00:[0-9][0-9]")));
    const auto adCountGone = HostTree::find(*playing, "adCountLabel");
    ASSERT_TRUE(adCountGone) << run.output;
    EXPECT_TRUE(adCountGone->hidden);
    EXPECT_EQ(adCountGone->frame, adCount->frame);

    // Back home, the strip holds the episode at the position played: its bar a sliver of the
    // 44-minute episode.
    const auto finishWatching = step(run, "09-finish-watching.png");
    // The devserver holds the position the player reported on closing.
    EXPECT_THAT(finishWatching,
                ContainsRegex("\"currentPosition\":[1-3][0-9]\\.[0-9]+,\"isComplete\":false,"
                              "\"lastWatchedDate\":\"[-0-9T:]+Z\","
                              "\"user\":\"nora@lumora.test\",\"videoId\":\"hl-s01e01\""));
    const auto strip = HostTree::after(finishWatching, "");
    ASSERT_TRUE(strip) << run.output;
    expectFirstToFinish(*strip, "The New Harbourmaster");

    // Logging out ends the session and returns to the sign-in flow.
    const auto signedOut = step(run, "10-signed-out.png");
    const auto signedOutTree = HostTree::after(signedOut, "");
    ASSERT_TRUE(signedOutTree) << run.output;
    EXPECT_TRUE(HostTree::find(*signedOutTree, "loginButton")) << signedOut;
    EXPECT_FALSE(HostTree::find(*signedOutTree, "dashboardCollection")) << signedOut;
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
                                "tree --json\n"
                                "account binger@lumora.test\n"
                                "screenshot 2-home.png\n"
                                "tap #searchButton\n"
                                "idle\n"
                                "tap #searchTextField\n"
                                "type cold\n"
                                "idle\n"
                                "tree --json\n"
                                "screenshot 3-results.png\n"
                                "tap Cold Ledger\n"
                                "idle\n"
                                "tree --json\n"
                                "screenshot 4-show.png\n"
                                "tap #closeButton\n"
                                "idle\n"
                                "tap #searchButton\n"
                                "idle\n"
                                "tap #searchTextField\n"
                                "idle\n"
                                "tree --json\n"
                                "screenshot 5-recent-searches.png\n"
                                "tap #closeButton\n"
                                "idle\n"
                                "tap #livestreamButton\n"
                                "idle\n"
                                "tree --json\n"
                                "screenshot 6-live.png\n"
                                "tap #showLabel\n"
                                "wait 6\n"
                                "tree --json\n"
                                "screenshot 7-channel.png\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    const auto home = step(run, "2-home.png");
    const auto homeTree = HostTree::after(home, "");
    ASSERT_TRUE(homeTree) << run.output;
    EXPECT_TRUE(HostTree::find(*homeTree, "dashboardCollection")) << home;
    EXPECT_EQ(account(home, "binger@lumora.test")["liveSessions"], 1) << home;

    // The typed text finds its show, which opens its page.
    const auto results = treeOf(run, "3-results.png");
    ASSERT_TRUE(results) << run.output;
    EXPECT_EQ(textOf(*results, "showTitleLabel"), "Cold Ledger") << run.output;
    const auto show = treeOf(run, "4-show.png");
    ASSERT_TRUE(show) << run.output;
    expectShowPageTitled(*show, "Cold Ledger");

    // The next search starts with it as the first recent search, right under its header, as
    // wide.
    const auto recent = treeOf(run, "5-recent-searches.png");
    ASSERT_TRUE(recent) << run.output;
    const auto header = HostTree::findClass(*recent, "QVSearchGenresHeaderView");
    const auto first = HostTree::findClass(*recent, "QVSearchRecentShowsTableViewCell");
    ASSERT_TRUE(header && first) << run.output;
    EXPECT_TRUE(HostTree::findText(*header->node, "Recent searches")) << run.output;
    EXPECT_EQ(textOf(*first->node, "showTitleLabel"), "Cold Ledger") << run.output;
    EXPECT_EQ(first->frame.origin.y, CGRectGetMaxY(header->frame));
    EXPECT_EQ(first->frame.size.width, header->frame.size.width);
    EXPECT_EQ(header->frame.size.width, HostTree::screen(*recent).size.width);

    // The live list, and its channel playing live.
    const auto live = treeOf(run, "6-live.png");
    ASSERT_TRUE(live) << run.output;
    EXPECT_TRUE(HostTree::find(*live, "livestreamTableView")) << run.output;
    const auto started = HostTree::find(*live, "startTimeLabel");
    ASSERT_TRUE(started) << run.output;
    EXPECT_THAT(started->text, Optional(StartsWith("Started at")));
    EXPECT_TRUE(started->shown);
    EXPECT_TRUE(lumora::test::liesWithin(started->onScreen, HostTree::screen(*live)));
    // The live player turns the phone to landscape and fills it.
    const auto channel = treeOf(run, "7-channel.png");
    ASSERT_TRUE(channel) << run.output;
    const CGRect landscape = HostTree::screen(*channel);
    EXPECT_GT(landscape.size.width, landscape.size.height);
    const auto player = HostTree::findClass(*channel, "AVPlayerView");
    ASSERT_TRUE(player) << run.output;
    EXPECT_EQ(player->onScreen, landscape);
    EXPECT_TRUE(HostTree::find(*channel, "doneButton")) << run.output;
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
                                    "tree --json\n"
                                    "screenshot 1-mid-roll.png\n"
                                    "cast Living Room TV\n"
                                    "wait 3\n"
                                    "tree --json\n"
                                    "screenshot 2-casting-the-break.png\n"
                                    "wait 26\n"
                                    "tree --json\n"
                                    "screenshot 3-casting.png\n"
                                    "cast off\n"
                                    "wait 22\n"
                                    "tree --json\n"
                                    "screenshot 4-back-on-the-phone.png\n" +
                                    skipForward(30) +
                                    "tree --json\n"
                                    "screenshot 5-credits.png\n"
                                    "wait 40\n"
                                    "tree --json\n"
                                    "screenshot 6-next-episode.png\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    // The break's count takes the place of the elapsed time.
    const auto midRoll = treeOf(run, "1-mid-roll.png");
    ASSERT_TRUE(midRoll) << run.output;
    const auto adCount = HostTree::find(*midRoll, "adCountLabel");
    const auto elapsed = HostTree::find(*midRoll, "elapsedTimeLabel");
    ASSERT_TRUE(adCount && elapsed) << run.output;
    EXPECT_EQ(adCount->text, "Ad 1 of 3");
    EXPECT_FALSE(adCount->hidden);
    EXPECT_EQ(adCount->frame.origin, elapsed->frame.origin);
    EXPECT_TRUE(lumora::test::liesWithin(adCount->onScreen, HostTree::screen(*midRoll)));
    EXPECT_THAT(elapsed->text, Optional(StartsWith("28:2")));

    // The receiver takes the break where the phone was, then the programme after it.
    const auto castBreak = treeOf(run, "2-casting-the-break.png");
    ASSERT_TRUE(castBreak) << run.output;
    EXPECT_TRUE(HostTree::findText(*castBreak, "Casting to Living Room TV")) << run.output;
    EXPECT_THAT(HostTree::castReceivers(*castBreak),
                Contains(ContainsRegex("^Living Room TV \\(connected\\): ad "
                                       "\"hl-s01e02\" at 1709\\.0 of 2670\\.0 s, playing")));
    const auto casting = treeOf(run, "3-casting.png");
    ASSERT_TRUE(casting) << run.output;
    EXPECT_THAT(HostTree::castReceivers(*casting),
                Contains(ContainsRegex("^Living Room TV \\(connected\\): content "
                                       "\"hl-s01e02\" at 17[1-3][0-9]\\.[0-9] of 2670\\.0 s")));

    // Back on the phone, after its pre-roll, at the receiver's position (28:3x-28:5x).
    const auto back = treeOf(run, "4-back-on-the-phone.png");
    ASSERT_TRUE(back) << run.output;
    EXPECT_THAT(HostTree::castReceivers(*back),
                Contains(StartsWith("Living Room TV (no session): idle")));
    EXPECT_THAT(textOf(*back, "elapsedTimeLabel"), Optional(MatchesRegex("28:[3-5][0-9]")));
    EXPECT_FALSE(HostTree::findText(*back, "Casting to Living Room TV")) << run.output;

    // In the credits, up next offers the next episode, and plays it when this one ends.
    const auto credits = treeOf(run, "5-credits.png");
    ASSERT_TRUE(credits) << run.output;
    EXPECT_EQ(textOf(*credits, "upNextVideoTitleLabel"), "The Lighthouse Keeper") << run.output;
    EXPECT_THAT(textOf(*credits, "elapsedTimeLabel"), Optional(MatchesRegex("4[34]:[0-5][0-9]")));
    // The next episode plays, and up next now offers the one after it.
    const auto next = treeOf(run, "6-next-episode.png");
    ASSERT_TRUE(next) << run.output;
    EXPECT_TRUE(HostTree::findText(*next, "Salt and Silver")) << run.output;
}

}  // namespace
