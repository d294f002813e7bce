/*
 * Draws the full-screen player on each picture device and checks what reaches the screen. Each
 * test sets the device's profile, installs the renderer, and opens a window the size of the main
 * screen. It then plays a stream through MediaScenario's url, pump and play, captures the screen,
 * and counts bright pixels in horizontal bands of it.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/UIScreen.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayerViewController.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/UIRenderer.h"
#include "tests/platform/media/MediaScenario.h"
#include "tests/platform/ui/render/PixelTesting.h"
#include "tests/support/DeviceProfileScope.h"
#include "tests/support/PictureDevices.h"

namespace lumora::test {
namespace {

// The full-screen player drawn on a small phone, a large phone and a pad.
class AVPlayerPicturesTest : public MediaScenario,
                             public testing::WithParamInterface<PictureDevice> {
  protected:
    // device_ is built in the initializer list, so the profile applies before the renderer is
    // installed and before the window takes its size from the screen.
    AVPlayerPicturesTest() : device_(GetParam().profile) {
        UIRenderer::install();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    }
    // Hiding the window and clearing the text layout engine keeps one case from drawing into the
    // next.
    ~AVPlayerPicturesTest() override {
        window->setHidden(true);
        TextLayoutEngine::install(nullptr);
    }

    CGBitmap picture(const std::string& what) {
        // The window is only made key and visible just before the capture.
        window->makeKeyAndVisible();
        return pictureOfScreen(what, GetParam());
    }

    // White text pixels in the band of the screen's height from `top` to `bottom` (fractions).
    static int whiteIn(const CGBitmap& bitmap, double top, double bottom) {
        int found = 0;
        // The band runs from height × top, rounded down, to below height × bottom; with a height
        // of 800 and 0.3 to 0.5 that is rows 240 to 399, sampling every other column, and a pixel
        // counts when each channel is above 200.
        for (int y = static_cast<int>(bitmap.height * top); y < bitmap.height * bottom; ++y) {
            for (int x = 0; x < bitmap.width; x += 2) {
                const auto pixel = pixelAt(bitmap, x, y);
                found += pixel.red > 200 && pixel.green > 200 && pixel.blue > 200 ? 1 : 0;
            }
        }
        return found;
    }

    // The full-screen player 1.5 s into an extra of Harbour Lights.
    std::shared_ptr<AVPlayerViewController> playExtra() {
        const auto controller = std::make_shared<AVPlayerViewController>();
        const auto player = AVPlayer::playerWithPlayerItem(
            AVPlayerItem::playerItemWithURL(url("vod/hl-x01/master.m3u8")));
        controller->setPlayer(player);
        window->setRootViewController(controller);
        // Pumping lets the controller load the item before play() starts it; play(1.5) then
        // advances the playback.
        pump();
        player->play();
        play(1.5);
        return controller;
    }

    DeviceProfileScope device_;
    std::shared_ptr<UIWindow> window;
};

TEST_P(AVPlayerPicturesTest, ThePlayerShowsTheTitleAndTimeOfWhatPlays) {
    const auto controller = playExtra();
    // At 1.5 s the time reads 0:01, so the display shows whole seconds.
    EXPECT_EQ(controller->playerLayer()->frameText(),
              std::make_pair(std::string("Making Harbour Lights"), std::string("0:01 / 2:20")));
    const auto bitmap = picture("player");
    // A point four pixels in from the bottom-left corner must be opaque black.
    EXPECT_EQ(pixelAt(bitmap, 4, bitmap.height - 4), (Pixel{0, 0, 0, 255}));
    EXPECT_GT(whiteIn(bitmap, 0.3, 0.5), 20);
    EXPECT_FALSE(controller->isShowingError());
}

// The picture goes out over AirPlay: the device shows none of it.
TEST_P(AVPlayerPicturesTest, APictureOnAnAirPlayTelevisionLeavesTheLayerBlack) {
    const auto controller = playExtra();
    // Connecting the external route clears the layer's title and time text.
    AVAudioSession::sharedInstance().connectAirPlay("Bedroom TV", true);
    EXPECT_EQ(controller->playerLayer()->frameText(), std::make_pair(std::string(), std::string()));
    const auto bitmap = picture("player-airplay");
    // Neither the title and time nor the played part of the bar along the foot.
    EXPECT_EQ(whiteIn(bitmap, 0.3, 0.5), 0);
    EXPECT_EQ(whiteIn(bitmap, 0.9, 1), 0);
    // The route is disconnected again, so later tests start without it.
    AVAudioSession::sharedInstance().disconnectAirPlay();
}

TEST_P(AVPlayerPicturesTest, AStreamThatFailsShowsTheSystemsMessage) {
    const auto controller = std::make_shared<AVPlayerViewController>();
    controller->setPlayer(AVPlayer::playerWithPlayerItem(
        AVPlayerItem::playerItemWithURL(url("live/no-such-channel/master.m3u8"))));
    window->setRootViewController(controller);
    pump();
    // The failure shows after one pump, without play() ever being called.
    EXPECT_TRUE(controller->isShowingError());
    const auto bitmap = picture("player-error");
    EXPECT_GT(whiteIn(bitmap, 0.45, 0.55), 20);
}

// Runs every test once per device from pictureDevices(), naming each case with pictureDeviceName.
INSTANTIATE_TEST_SUITE_P(Screens, AVPlayerPicturesTest, pictureDevices(), pictureDeviceName);

}  // namespace
}  // namespace lumora::test
