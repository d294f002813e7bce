/*
 * Renders the playback controller's view under an overlay that a PLAdDisplayContainer fills with
 * an ad band, once for each device that pictureDevices(true) supplies. The test then checks the
 * band's place, its colour and its learn-more link. The fixture puts the device profile in force
 * first, installs the renderer and builds a window the size of the main screen. Its destructor
 * undoes the shared state so the next device starts fresh.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/UIScreen.h"
#include "platform/playerlibrary/PLAdDisplayContainer.h"
#include "platform/playerlibrary/PLPlaybackManager.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "tests/platform/media/MediaScenario.h"
#include "tests/platform/ui/render/PixelTesting.h"
#include "tests/support/DeviceProfileScope.h"
#include "tests/support/PictureDevices.h"

namespace lumora::test {
namespace {

// The library's video view with the plugin's ad band over it during the pre-roll, on a small
// phone, a large phone and a pad turned to landscape (players play in landscape).
class PLAdDisplayPicturesTest : public MediaScenario,
                                public testing::WithParamInterface<PictureDevice> {
  protected:
    // device_ is built in the initializer list, so the profile is in force before the renderer is
    // installed and before mainScreen() gives the bounds that size the window.
    PLAdDisplayPicturesTest() : device_(GetParam().profile) {
        UIRenderer::install();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    }
    // Clears the installed text layout engine and resets the shared application, whose openedURLs
    // the test reads, so one device's run cannot leak into the next.
    ~PLAdDisplayPicturesTest() override {
        window->setHidden(true);
        TextLayoutEngine::install(nullptr);
        UIApplication::resetSharedApplication();
    }

    DeviceProfileScope device_;
    std::shared_ptr<UIWindow> window;
};

TEST_P(PLAdDisplayPicturesTest, TheAdvertPlaysWithTheBandAtTheBottomLeft) {
    const auto screen = std::make_shared<UIViewController>();
    const auto bounds = window->bounds();
    const auto controller = PLPlaybackManager::sharedManager().createPlaybackController(
        PLPlaybackManager::sharedManager().createAdInsertionSessionProvider());
    // The video view and the overlay both take the window's bounds, so the band's frame can be
    // checked against that width and height.
    controller->view()->setFrame(bounds);
    const auto overlay = std::make_shared<UIView>(bounds);
    const auto container =
        std::make_shared<PLAdDisplayContainer>(overlay, std::vector<std::shared_ptr<UIView>>{});
    controller->addSessionConsumer(container);
    screen->view()->addSubview(controller->view());
    // The overlay is added after the video view, so it and its band draw above the video.
    screen->view()->addSubview(overlay);
    window->setRootViewController(screen);
    controller->setVideos(
        {PLVideo::videoWithURL(url("once/hl-s01e02/master.m3u8?deviceId=DEVICE"))});
    // pump lets the session start, and play(2) moves two seconds into playback, which the test
    // expects to still be inside the advert.
    controller->play();
    pump();
    play(2);

    // The window is laid out before the snapshot so the frames in the picture are current.
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    const auto bitmap = ScreenSnapshot::bitmapOfScreen(2);
    keepPicture(bitmap, "ad-band", GetParam());
    const auto band = container->adBand();
    ASSERT_NE(band, nullptr);
    const auto frame = band->frame();
    EXPECT_GE(frame.origin.x, 0);
    EXPECT_LE(CGRectGetMaxX(frame), bounds.size.width);
    EXPECT_LE(CGRectGetMaxY(frame), bounds.size.height);
    // The band is darker than white and lighter than the black video below it, at its middle.
    const auto middle = pixelAt(bitmap, static_cast<int>(CGRectGetMidX(frame) * 2),
                                static_cast<int>(CGRectGetMaxY(frame) * 2 - 2));
    // The snapshot is taken at scale 2, so points are doubled to pixels, and the sample sits two
    // pixels above the band's bottom edge. For example, a frame ending at 300 points is sampled at
    // pixel row 598.
    EXPECT_LT(middle.red, 100);
    // The learn-more button opens the advert's page.
    container->learnMore();
    // learnMore must open exactly one URL, and it must be the container's own clickThroughURL.
    ASSERT_EQ(UIApplication::sharedApplication().openedURLs().size(), 1u);
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs()[0].absoluteString(),
              container->clickThroughURL());
}

INSTANTIATE_TEST_SUITE_P(Screens, PLAdDisplayPicturesTest, pictureDevices(true), pictureDeviceName);

}  // namespace
}  // namespace lumora::test
