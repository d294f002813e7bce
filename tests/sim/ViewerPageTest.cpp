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

TEST(ViewerPageTest, AClickOnATileInTheBrowserOpensItsShowAndThePageShowsIt) {
    TemporaryFolder folder;
    auto browser = HeadlessBrowser::start(folder.path() / "profile");
    if (!browser) {
        GTEST_SKIP() << "Chromium is not installed";
    }
    const auto shots = folder.path() / "shots";
    ChildProcess host({LUMORA_HOST_PATH, "--serve", "0", "--signed-in", "viewer@lumora.test",
                       "--screenshots", shots.string()},
                      {});
    ASSERT_TRUE(host.readOutputUntil("(open it in a browser", 60s)) << host.output();
    std::smatch address;
    const std::string output = host.output();
    ASSERT_TRUE(std::regex_search(output, address, std::regex(R"(http://127\.0\.0\.1:\d+/)")));

    // The home screen, once the one-time notifications prompt is answered.
    host.writeInput(
        "idle\ntap #okButton\nwait 1\nidle\necho home-tree\ntree\ntree --json\nscreenshot "
        "home.png\n");
    ASSERT_TRUE(host.readOutputUntil("home.png", 120s)) << host.output();
    const std::string home = host.output();
    EXPECT_THAT(home, HasSubstr("#dashboardCollection"));
    EXPECT_THAT(home, Not(HasSubstr("#closeButton")));
    const auto homeTree = HostTree::after(home, "home-tree");
    ASSERT_TRUE(homeTree) << home;
    const auto tile = HostTree::firstVisible(*homeTree, "heroCell", 64, 667);
    ASSERT_TRUE(tile) << home;

    browser->open(address.str());
    ASSERT_TRUE(browser->waitFor("document.getElementById('screen').dataset.frame", 30s));
    EXPECT_TRUE(browser->waitFor("document.querySelector('[data-command=\"network off\"]')", 10s))
        << "the buttons come from the host's command table";
    browser->evaluate("window.firstFrame = document.getElementById('screen').src; true");
    const auto screen = browser->evaluate(
        "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
        " return [r.left, r.top, r.width]; })()");
    const double scale = screen[2].get<double>() / 375;
    browser->click(screen[0].get<double>() + (tile->origin.x + tile->size.width / 2) * scale,
                   screen[1].get<double>() + (tile->origin.y + tile->size.height / 2) * scale);

    // The page's tap reached the app: the show page opened, and the page's picture changed.
    EXPECT_TRUE(
        browser->waitFor("document.querySelector('#log li.done') &&"
                         " document.querySelector('#log li.done').textContent.startsWith('tapat')",
                         30s));
    host.writeInput("idle\ntree\nscreenshot shown.png\n");
    ASSERT_TRUE(host.readOutputUntil("shown.png", 120s)) << host.output();
    EXPECT_THAT(after(host.output(), "home.png"), HasSubstr("#closeButton"));
    EXPECT_TRUE(
        browser->waitFor("document.getElementById('screen').src !== window.firstFrame", 30s));
    std::ofstream(shots / "viewer-page.png", std::ios::binary) << browser->screenshot();

    host.writeInput("quit\n");
    EXPECT_TRUE(host.finish(60s)) << host.output();
}

}  // namespace
