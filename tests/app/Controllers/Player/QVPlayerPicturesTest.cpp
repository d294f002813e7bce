/*
 * Screenshot tests of the player screen, run once for each picture device in landscape through
 * INSTANTIATE_TEST_SUITE_P at the end. Each test builds a player against the devserver's media,
 * moves the test clock and the run loop, and saves a bitmap through keep. It then checks pixels or
 * view state: the loading ring's pink and its centring, the control bar and its ad-break ticks,
 * the advert and error states, the live player, and the status bar's fade. The fixture starts the
 * media server when constructed and resets the shared application when destroyed, so each test
 * begins from a fresh one.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Controllers/Player/QVLiveStreamPlayerViewController.h"
#include "app/Controllers/Player/QVPlayerViewController.h"
#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIStatusBarWindow.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "services/devserver/MediaRoutes.h"
#include "shared/Models/QVLiveBroadcast.h"
#include "tests/app/Controllers/Player/TestEpisode.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/platform/media/MediaScenario.h"
#include "tests/platform/ui/render/PixelTesting.h"
#include "tests/support/DeviceProfileScope.h"
#include "tests/support/PictureDevices.h"

namespace lumora::test {
namespace {

// The player in landscape: starting with its ring, with its controls and the scrubber's ad-break
// ticks, during the pre-roll and in the error panel; and the live player. Kept as pictures when
// LUMORA_PICTURES_DIR names a folder.
class QVPlayerPicturesTest : public PicturesTest {
  protected:
    QVPlayerPicturesTest() { startMedia(); }
    ~QVPlayerPicturesTest() override { UIApplication::resetSharedApplication(); }

    // With adverts, the ad breaks tick on the scrubber.
    std::shared_ptr<QVPlayerViewController> open(bool withAds, bool waitForRequests = true) {
        auto request = std::make_shared<QVVideoRequest>();
        request->video = testEpisode(*this, {.adverts = withAds, .cuePoints = true});
        // The controller gets the request and no resume position, so playback starts from the
        // beginning of the video.
        auto player = std::make_shared<QVPlayerViewController>(request, std::nullopt);
        window->setRootViewController(player);
        window->makeKeyAndVisible();
        // Passing false leaves the stream's transfers outstanding, so a caller can catch the
        // player before it is ready, as the ring test does.
        if (waitForRequests) {
            finishTransfers();
        }
        return player;
    }

    // Every saved picture gets a player- prefix: keep("ring") saves player-ring.
    CGBitmap keep(const std::string& name) { return picture("player-" + name); }

    // Loose bounds for the ring's pink: strong red, low green and moderate blue. (230, 40, 120)
    // passes; white (255, 255, 255) fails on green.
    static bool ringPink(Pixel p) { return p.red > 200 && p.green < 80 && p.blue < 140; }

    // How light the status bar's battery charge is drawn (0 black to 255 white).
    int statusBarInk(const CGBitmap& bitmap) const {
        int lightest = 0;
        // Samples a 12 by 4 point box that ends 17 points short of the right edge and sits 8
        // points from the top. The callback returns false for every pixel, so anyIn's own answer
        // is unused and only the running maximum matters.
        anyIn(bitmap, CGRectMake(width() - 29, 8, 12, 4), [&](Pixel p) {
            // Each pixel scores its darkest channel, so only near-white ink scores high: (255,
            // 255, 255) scores 255, but (255, 0, 0) scores 0.
            lightest = std::max(lightest, std::min({p.red, p.green, p.blue}));
            return false;
        });
        return lightest;
    }
};

TEST_P(QVPlayerPicturesTest, TheRingWhileTheStreamStarts) {
    // The first segment comes late, so the ring is caught filling.
    server->media().faults().set("hl-s01e01", {.stalledSegment = 0, .stallSeconds = 1});
    const auto player = open(false, false);
    // Thirty ticks of 0.1 s move the test clock 3 s while only draining the run loop, without
    // finishing transfers, so the late segment is still out and the ring is still on screen.
    for (int tick = 0; tick < 30; ++tick) {
        clock().advance(0.1);
        RunLoop::main().drain();
    }
    // The ring must exist before anything is checked against it, hence ASSERT rather than EXPECT.
    const auto ring = player->initialLoadingView;
    ASSERT_NE(ring, nullptr);
    const auto bitmap = keep("ring");
    EXPECT_TRUE(anyIn(bitmap, *ring, ringPink));
    // Centred on the screen.
    const CGRect frame = ring->convertRectToView(ring->bounds(), nullptr);
    EXPECT_NEAR(CGRectGetMidX(frame), window->bounds().size.width / 2, 1);
    EXPECT_NEAR(CGRectGetMidY(frame), window->bounds().size.height / 2, 1);
    // Lets the stalled segment arrive before the test ends.
    finishTransfers();
}

TEST_P(QVPlayerPicturesTest, ControlsWithTheAdBreakTicksAdvertAndErrorPanel) {
    // Plain stream first: three seconds in, the controls are faded in and the player is scrubbed
    // to 1000 s, so the slider shows a position well into the video.
    auto player = open(false);
    advance(3);
    player->fadeInControls();
    player->scrubToTime(1000, false);
    finishTransfers();
    // Half a second lets the fade-in finish, so the bar is fully opaque in the picture.
    advance(0.5);
    EXPECT_EQ(player->bottomContainerBar->alpha(), 1);
    const auto bitmap = keep("controls");
    const auto& slider = *player->progressSlider;
    EXPECT_TRUE(anyIn(bitmap, slider, ringPink));
    // The plain stream carries no breaks: its slider has no ticks.
    EXPECT_TRUE(slider.tickMarkPercentages().empty());

    // A second player, with adverts, replaces the root; two seconds in is still inside the 16 s
    // pre-roll.
    player = open(true);
    advance(2);
    EXPECT_EQ(player->currentState(), QVPlayerContentState::Ad);
    keep("advert");

    // The error panel is forced directly rather than brought on by a failing stream.
    player->setErrorState(QVPlayerErrorState::Playback);
    keep("error");
    EXPECT_FALSE(player->errorView->isHidden());
}

TEST_P(QVPlayerPicturesTest, TheScrubberShowsATickAtEachBreak) {
    auto player = open(true);
    // Seventeen seconds clears the pre-roll, so the content and its scrubber are showing.
    advance(17);
    player->fadeInControls();
    advance(0.4);
    const auto& slider = *player->progressSlider;
    // Three ticks, one per cue point. The second sits at 818 of 2640 s, about 0.31 of the slider's
    // length.
    ASSERT_EQ(slider.tickMarkPercentages().size(), 3u);
    EXPECT_NEAR(slider.tickMarkPercentages()[1], 818.0 / 2640, 1e-9);
    keep("scrubber");
}

TEST_P(QVPlayerPicturesTest, TheLivePlayerShowsTheChannel) {
    // The broadcast is built by hand, with its live rendition pointed at the devserver's live
    // playlist.
    auto broadcast = std::make_shared<QVLiveBroadcast>();
    broadcast->title = "Night Ward";
    broadcast->channelName = "Vela One";
    broadcast->liveStreamRendition = std::make_shared<QVVideoCloudRendition>();
    broadcast->liveStreamRendition->hlsUrl = mediaURL("live/vela-one/master.m3u8");
    const auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // The live player is presented over a plain root rather than set as the root itself.
    const auto live = std::make_shared<QVLiveStreamPlayerViewController>(broadcast);
    root->presentViewController(live, true);
    finishTransfers();
    advance(2);
    // A positive rate means the stream is playing two seconds in.
    EXPECT_GT(live->player()->rate(), 0);
    EXPECT_FALSE(live->isShowingError());
    const auto bitmap = keep("live");
    // Only a pad is checked for the status bar's ink; other devices have no expectation here.
    if (DeviceProfile::current().idiom == UIUserInterfaceIdiom::Pad) {
        EXPECT_GT(statusBarInk(bitmap), 230) << "the status bar is light on the black";
    }
}

// The player's status bar comes and goes with its controls, fading with them where it shows
// (a pad; a phone turned to landscape has none): part-way through, it is drawn part-way.
TEST_P(QVPlayerPicturesTest, TheStatusBarFadesWithTheControls) {
    const auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto host = std::make_shared<QVVideoPlayerViewController>(
        testEpisode(*this, {.adverts = false, .cuePoints = false}), nullptr);
    root->presentViewController(host, false);
    finishTransfers();
    advance(3);
    // The host embeds the player, and the checks go through the player it holds.
    const auto player = host->playerController();
    ASSERT_EQ(player->currentState(), QVPlayerContentState::Content);
    // Shown means the status bar window exists and is not hidden; a missing window counts as
    // hidden.
    const auto statusBarShown = [] {
        const auto bar = UIApplication::sharedApplication().statusBarWindow();
        return bar && !bar->isHidden();
    };
    ASSERT_FALSE(statusBarShown()) << "hidden with the controls";
    // Phones stop here: bringing the controls in must still leave the bar hidden.
    if (DeviceProfile::current().idiom != UIUserInterfaceIdiom::Pad) {
        player->fadeInControls();
        EXPECT_FALSE(statusBarShown()) << "a phone in landscape shows none";
        return;
    }
    const auto bar = UIApplication::sharedApplication().statusBarWindow();
    ASSERT_TRUE(bar);
    player->fadeInControls();
    EXPECT_FALSE(bar->isHidden());
    // Half the fade duration should leave the ink part-way, strictly between 50 and 200.
    advance(UIStatusBarWindow::kFadeDuration / 2);
    const int halfway = statusBarInk(keep("status-bar-fading-in"));
    EXPECT_GT(halfway, 50);
    EXPECT_LT(halfway, 200);
    // A further full duration is more than the rest of the fade, so the ink ends near white.
    advance(UIStatusBarWindow::kFadeDuration);
    EXPECT_GT(statusBarInk(keep("status-bar")), 230) << "light on the black";

    player->fadeOutControls();
    // The fade-out is checked the same way: part-way at half the duration, hidden after a full one
    // more.
    advance(UIStatusBarWindow::kFadeDuration / 2);
    const int fadingOut = statusBarInk(keep("status-bar-fading-out"));
    EXPECT_GT(fadingOut, 50);
    EXPECT_LT(fadingOut, 200);
    advance(UIStatusBarWindow::kFadeDuration);
    EXPECT_TRUE(bar->isHidden());
}

// Runs every test in the suite once for each device that pictureDevices(true) returns, with each
// run named by pictureDeviceName.
INSTANTIATE_TEST_SUITE_P(Screens, QVPlayerPicturesTest, pictureDevices(true), pictureDeviceName);

}  // namespace
}  // namespace lumora::test
