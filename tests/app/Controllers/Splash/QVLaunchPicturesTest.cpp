
#include <gtest/gtest.h>

#include "app/Views/QVLoadingAnimationView.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/testing/Finger.h"
#include "tests/app/SupportingFiles/AppLaunchTest.h"
#include "tests/platform/ui/render/PixelTesting.h"
#include "tests/support/PictureDevices.h"

namespace {

using namespace lumora::test;

// What the launch shows on a small phone, a large phone and a pad: the still logo with the pulse,
// the try-again message, and the screen it routes to. LUMORA_PICTURES_DIR keeps the pictures.
class QVLaunchPicturesTest : public AppLaunchTest,
                             public testing::WithParamInterface<PictureDevice> {
  protected:
    QVLaunchPicturesTest() : AppLaunchTest(GetParam()) {}

    // The app's window, drawn at scale 1.
    CGBitmap appPicture(const std::string& what) const {
        return pictureOfScreen("launch-" + what, GetParam(), 1);
    }

    // Whether any pixel of the view's frame (in the screen) is far from black.
    static bool drawsSomething(const CGBitmap& bitmap, const UIView& view) {
        const CGRect frame = view.convertRectToView(view.bounds(), nullptr);
        for (int y = int(frame.origin.y); y < int(CGRectGetMaxY(frame)); ++y) {
            for (int x = int(frame.origin.x); x < int(CGRectGetMaxX(frame)); ++x) {
                if (!pixelNear(bitmap, x, y, {0, 0, 0, 255}, 40)) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_P(QVLaunchPicturesTest, TheStillLogoTheRetryAndTheSignInFlowAreDrawn) {
    server->overrideResponse("app-params/iphone", {500, "{}"});
    server->overrideResponse("app-params/ipad", {500, "{}"});
    launch();
    const auto screen = launchScreen();
    advance(kFramesEnd);
    runUntil([&] { return screen->dataLoadingFailed(); });
    advance(0);

    const CGSize size = UIScreen::mainScreen()->bounds().size;
    const CGBitmap retry = appPicture("retry");
    EXPECT_TRUE(drawsSomething(retry, *screen->logoImageView));
    EXPECT_TRUE(drawsSomething(retry, *screen->tryAgainLabel));
    // The logo sits in the middle, the message under it, both on the screen.
    const CGRect logo =
        screen->logoImageView->convertRectToView(screen->logoImageView->bounds(), nullptr);
    const CGRect message =
        screen->tryAgainView->convertRectToView(screen->tryAgainView->bounds(), nullptr);
    EXPECT_NEAR(CGRectGetMidX(logo), size.width / 2, 1);
    EXPECT_GT(message.origin.y, CGRectGetMaxY(logo));
    EXPECT_LE(CGRectGetMaxX(message), size.width);
    EXPECT_TRUE(pixelNear(retry, 2, 2, {0, 0, 0, 255}, 4));

    server->clearOverrides();
    ASSERT_EQ(Finger::tapView(*screen->tryAgainView), TapOutcome::Delivered);
    advance(0);
    appPicture("pulse");
    EXPECT_FALSE(screen->loadingPulseView->isHidden());
    runUntil([&] { return screen->presentedViewController() != nullptr; });
    advance(0);
    const CGBitmap signIn = appPicture("sign-in");
    EXPECT_TRUE(drawsSomething(signIn, *screen->presentedViewController()->view()));
}

INSTANTIATE_TEST_SUITE_P(Devices, QVLaunchPicturesTest, pictureDevices(), pictureDeviceName);

}  // namespace
