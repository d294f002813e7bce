#include <gmock/gmock.h>

#include "platform/ui/UIWindow.h"
#include "tests/app/Controllers/Show/NightWardPage.h"

namespace {

using namespace lumora::test;

class QVShowPlayerTest : public ScreenTest {
  protected:
    void SetUp() override { serveShowPages(*this); }
};

TEST_F(QVShowPlayerTest, ThePlayerItOpensDoesNotKeepTheClosedPageAlive) {
    auto page = openNightWard(*this);
    page->didSelectVideo(page->showPage()->show->episodes.at(0));
    ASSERT_TRUE(runUntil([&page] { return page->presentedViewController() != nullptr; }));
    // The presentation's transition ends; then only the page's stack holds the player.
    advance(0.5);
    // Held as it is while it closes, after the page has gone.
    const auto player = page->presentedViewController();

    const std::weak_ptr<QVShowViewController> watched = page;
    window->setHidden(true);
    window.reset();
    navigation.reset();
    page.reset();
    EXPECT_TRUE(watched.expired()) << "the player's close callback holds the page";
}

}  // namespace
