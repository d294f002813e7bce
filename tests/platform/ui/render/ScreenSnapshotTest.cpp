/*
 * Checks that a screen snapshot draws the shown windows in order of window level over black,
 * blends a translucent window over what lies beneath, and leaves out a window never shown. The
 * shared application and the installed device profile are global, so they are reset before and
 * after the test.
 */
#include "platform/ui/render/ScreenSnapshot.h"

#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

std::shared_ptr<UIWindow> window(const CGRect& frame, std::shared_ptr<UIColor> colour,
                                 UIWindowLevel level) {
    auto made = std::make_shared<UIWindow>(frame);
    made->setBackgroundColor(std::move(colour));
    made->windowLevel = level;
    return made;
}

}  // namespace

TEST(ScreenSnapshotTest, WindowsAreDrawnByLevelOverBlack) {
    UIApplication::resetSharedApplication();
    DeviceProfile profile = DeviceProfile::phone();
    profile.screenSize = {100, 200};
    // At scale 1 each bitmap pixel is one point, so the checks use window coordinates directly.
    profile.screenScale = 1;
    DeviceProfile::install(profile);

    // Shown highest first: the level, not the order of showing, decides what is in front.
    auto alert =
        window({{20, 20}, {60, 60}}, UIColor::colorWithRed(0, 0, 1, 1), UIWindowLevelAlert);
    alert->setHidden(false);
    auto main =
        window({{0, 0}, {100, 150}}, UIColor::colorWithRed(1, 0, 0, 1), UIWindowLevelNormal);
    main->makeKeyAndVisible();
    auto faded = window({{0, 100}, {100, 100}}, UIColor::whiteColor(), UIWindowLevelStatusBar);
    faded->setAlpha(0.5);
    faded->setHidden(false);
    // Never shown: it sits above the alert and covers the whole screen in white, so any white
    // outside the faded window would mean it was drawn.
    auto hidden = window({{0, 0}, {100, 200}}, UIColor::whiteColor(), UIWindowLevelAlert + 1);

    const CGBitmap screen = ScreenSnapshot::bitmapOfScreen();
    EXPECT_EQ(100, screen.width);
    EXPECT_EQ(200, screen.height);
    EXPECT_TRUE(pixelNear(screen, 50, 50, kBlue));
    EXPECT_TRUE(pixelNear(screen, 5, 5, kRed));
    // Half white over the red main window gives (255, 128, 128); below 150 the main window ends
    // and only black is under it.
    EXPECT_TRUE(pixelNear(screen, 5, 120, {255, 128, 128, 255}));  // half white over red
    EXPECT_TRUE(pixelNear(screen, 5, 180, {128, 128, 128, 255}));  // half white over black

    // Hides every shown window and restores the default profile so later tests start from an empty
    // screen.
    for (const auto& shown : {alert, main, faded}) {
        shown->setHidden(true);
    }
    DeviceProfile::install(DeviceProfile::phone());
    UIApplication::resetSharedApplication();
}
