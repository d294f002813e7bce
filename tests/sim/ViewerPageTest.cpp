#include <fstream>
#include <regex>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/ChildProcess.h"
#include "tests/sim/HeadlessBrowser.h"
#include "tests/sim/HostTree.h"

namespace {

using lumora::test::ChildProcess;
using lumora::test::HeadlessBrowser;
using lumora::test::HostTree;
using lumora::test::TemporaryFolder;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

// The host's output from `mark` on: what its commands printed after that point.
std::string after(const std::string& output, const std::string& mark) {
    const auto at = output.find(mark);
    return at == std::string::npos ? "" : output.substr(at);
}

// The host serving its viewer page, and a browser to open it in.
class ViewerPageTest : public testing::Test {
  protected:
    // Starts the host with `arguments` and the page; skips the test when no browser is installed.
    void start(std::vector<std::string> arguments) {
        browser_ = HeadlessBrowser::start(folder_.path() / "profile");
        if (!browser_) {
            GTEST_SKIP() << "Chromium is not installed";
        }
        arguments.insert(arguments.begin(),
                         {LUMORA_HOST_PATH, "--serve", "0", "--screenshots", shots().string()});
        host_ = std::make_unique<ChildProcess>(arguments, ChildProcess::Options{});
        ASSERT_TRUE(host_->readOutputUntil("(open it in a browser", 60s)) << host_->output();
        std::smatch address;
        const std::string output = host_->output();
        ASSERT_TRUE(std::regex_search(output, address, std::regex(R"(http://127\.0\.0\.1:\d+/)")));
        address_ = address.str();
    }
    void TearDown() override {
        if (host_) {
            host_->writeInput("quit\n");
            EXPECT_TRUE(host_->finish(60s)) << host_->output();
        }
    }
    std::filesystem::path shots() const { return folder_.path() / "shots"; }

    TemporaryFolder folder_;
    std::unique_ptr<HeadlessBrowser> browser_;
    std::unique_ptr<ChildProcess> host_;
    std::string address_;
};

TEST_F(ViewerPageTest, AClickOnATileInTheBrowserOpensItsShowAndThePageShowsIt) {
    start({"--signed-in", "viewer@lumora.test"});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    // The home screen, once the one-time notifications prompt is answered.
    host_->writeInput(
        "idle\ntap #okButton\nwait 1\nidle\necho home-tree\ntree\ntree --json\nscreenshot "
        "home.png\n");
    ASSERT_TRUE(host_->readOutputUntil("home.png", 120s)) << host_->output();
    const std::string home = host_->output();
    EXPECT_THAT(home, HasSubstr("#dashboardCollection"));
    EXPECT_THAT(home, Not(HasSubstr("#closeButton")));
    const auto homeTree = HostTree::after(home, "home-tree");
    ASSERT_TRUE(homeTree) << home;
    const auto tile = HostTree::firstVisible(*homeTree, "heroCell", 64, 667);
    ASSERT_TRUE(tile) << home;

    browser_->open(address_);
    ASSERT_TRUE(browser_->waitFor("document.getElementById('screen').dataset.frame", 30s));
    EXPECT_TRUE(browser_->waitFor("document.querySelector('[data-command=\"network off\"]')", 10s))
        << "the buttons come from the host's command table";
    browser_->evaluate("window.firstFrame = document.getElementById('screen').src; true");
    const auto screen = browser_->evaluate(
        "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
        " return [r.left, r.top, r.width]; })()");
    const double scale = screen[2].get<double>() / 375;
    browser_->click(screen[0].get<double>() + (tile->origin.x + tile->size.width / 2) * scale,
                    screen[1].get<double>() + (tile->origin.y + tile->size.height / 2) * scale);

    // The page's tap reached the app: the show page opened, and the page's picture changed.
    EXPECT_TRUE(
        browser_->waitFor("document.querySelector('#log li.done') &&"
                          " document.querySelector('#log li.done').textContent.startsWith('tapat')",
                          30s));
    host_->writeInput("idle\ntree\nscreenshot shown.png\n");
    ASSERT_TRUE(host_->readOutputUntil("shown.png", 120s)) << host_->output();
    EXPECT_THAT(after(host_->output(), "home.png"), HasSubstr("#closeButton"));
    EXPECT_TRUE(
        browser_->waitFor("document.getElementById('screen').src !== window.firstFrame", 30s));
    std::ofstream(shots() / "viewer-page.png", std::ios::binary) << browser_->screenshot();
}

// The host streams the screen to four viewers and refuses the rest: a refused tab says so, and
// takes a place by itself once one is free, without a reload.
TEST_F(ViewerPageTest, TabsTheHostRefusedTakeAPlaceOnceOneIsFree) {
    start({"--signed-in", "viewer@lumora.test"});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const std::string live =
        "document.getElementById('status').dataset.state === 'live' &&"
        " document.getElementById('screen').dataset.frame";
    const std::string refused = "document.getElementById('status').dataset.state === 'refused'";
    std::vector<int> tabs = {0};
    while (tabs.size() < 6) {
        tabs.push_back(browser_->openTab());
    }
    for (int tab = 0; tab < 4; ++tab) {
        browser_->open(address_, tabs[tab]);
        ASSERT_TRUE(browser_->waitFor(live, 30s, tabs[tab])) << tab;
    }
    for (int tab = 4; tab < 6; ++tab) {
        browser_->open(address_, tabs[tab]);
        ASSERT_TRUE(browser_->waitFor(refused, 20s, tabs[tab])) << tab;
        EXPECT_THAT(browser_->evaluate("document.getElementById('status').textContent", tabs[tab])
                        .get<std::string>(),
                    HasSubstr("Too many viewers"));
        EXPECT_FALSE(browser_->evaluate("document.getElementById('screen').dataset.frame || false",
                                        tabs[tab]));
        browser_->evaluate("window.sinceLoad = true", tabs[tab]);
    }
    // Turned away a few times over, they wait the longest step between tries by now.
    const std::chrono::milliseconds longestWait(
        browser_->evaluate("refusalWaits.at(-1)", tabs[4]).get<int>());
    ASSERT_TRUE(browser_->waitFor("document.getElementById('status').textContent.includes(' " +
                                      std::to_string(longestWait.count() / 1000) + " s')",
                                  longestWait * 3, tabs[4]));

    for (int tab = 0; tab < 4; ++tab) {
        browser_->closeTab(tabs[tab]);
    }
    // The longest step, and a little for the stream to start.
    const auto deadline = std::chrono::steady_clock::now() + longestWait + 4s;
    for (int tab = 4; tab < 6; ++tab) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        EXPECT_TRUE(browser_->waitFor(live, left, tabs[tab])) << tab;
        EXPECT_EQ(browser_->evaluate("window.sinceLoad", tabs[tab]), true) << "not reloaded";
    }
}

// What the page's `type` field sends (here a password) reaches the device, and the page keeps it
// nowhere: the field is emptied once it is sent, and the browser neither offers nor remembers
// what was typed there.
TEST_F(ViewerPageTest, TheTypeFieldKeepsNothingOnceItsTextIsSent) {
    start({});
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    host_->writeInput(
        "idle\ntap #loginButton\nidle\ntap #emailFieldView\nidle\ntype viewer@lumora.test\n"
        "key return\necho password-next\n");
    ASSERT_TRUE(host_->readOutputUntil("password-next", 120s)) << host_->output();
    browser_->open(address_);
    const std::string field = "document.querySelector('input[name=\"type\"]')";
    ASSERT_TRUE(browser_->waitFor(field, 30s));
    EXPECT_EQ(browser_->evaluate(field + ".autocomplete"), "off");

    const std::string secret = "lumora-viewer-1";
    browser_->evaluate(field + ".focus(); true");
    browser_->call("Input.insertText", {{"text", secret}});
    browser_->evaluate(field + ".form.querySelector('button[type=\"submit\"]').click(); true");
    ASSERT_TRUE(browser_->waitFor("document.querySelector('#log li')", 30s));
    EXPECT_EQ(browser_->evaluate("document.querySelector('#log li').className"), "done");
    EXPECT_EQ(browser_->evaluate(field + ".value"), "");
    EXPECT_EQ(browser_->evaluate("document.body.innerText.includes('" + secret +
                                 "') || [...document.querySelectorAll('input')].some("
                                 "(input) => input.value.includes('" +
                                 secret + "'))"),
              false);

    // It reached the device: the viewer is logged in with it.
    host_->writeInput(
        "key return\nwait 1\ntap #actionButton\nidle\necho logged-in\ntree --json\necho "
        "tree-done\n");
    ASSERT_TRUE(host_->readOutputUntil("tree-done", 120s)) << host_->output();
    const auto home = HostTree::after(host_->output(), "logged-in");
    ASSERT_TRUE(home) << host_->output();
    EXPECT_TRUE(HostTree::find(*home, "dashboardCollection")) << host_->output();
}

}  // namespace
