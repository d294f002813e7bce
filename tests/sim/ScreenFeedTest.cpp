/*
 * Checks that ScreenFeed turns the key window's pixels into numbered PNG frames: refresh renders
 * the screen, and frameAfter(n, wait) gives the frame after number n, or nothing once its wait
 * runs out. An unchanged screen makes no new frame, and close makes waiting calls return nothing.
 * The test installs a 40 by 60 point profile at scale 1 and restores the shared application and
 * the phone profile at the end.
 */
#include "sim/ScreenFeed.h"

#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/CairoBitmap.h"

namespace lumora::sim {
namespace {

using namespace std::chrono_literals;

TEST(ScreenFeedTest, PublishesAFrameOnlyWhenThePixelsChanged) {
    UIApplication::resetSharedApplication();
    DeviceProfile profile = DeviceProfile::phone();
    profile.screenSize = {40, 60};
    profile.screenScale = 1;
    DeviceProfile::install(profile);
    auto window = std::make_shared<UIWindow>(CGRect{{0, 0}, {40, 60}});
    window->setBackgroundColor(UIColor::colorWithRed(1, 0, 0, 1));
    window->makeKeyAndVisible();

    ScreenFeed feed;
    // Before the first refresh there is no frame to return.
    EXPECT_FALSE(feed.frameAfter(0, 0ms));
    feed.refresh();
    const auto first = feed.frameAfter(0, 0ms);
    ASSERT_TRUE(first);
    // Frames are numbered from 1.
    EXPECT_EQ(1u, first->number);
    EXPECT_EQ(CGSizeMake(40, 60), first->points);
    const auto picture = CairoBitmap::bitmapFromPNGData(first->png);
    ASSERT_TRUE(picture);
    // Below the status bar's 20 points.
    EXPECT_EQ(0xffff0000, picture->pixelAt(10, 40));

    feed.refresh();
    // Frame 1 is still the latest, so nothing comes after it.
    EXPECT_FALSE(feed.frameAfter(1, 0ms)) << "the same pixels make no new frame";
    window->setBackgroundColor(UIColor::colorWithRed(0, 0, 1, 1));
    feed.refresh();
    const auto second = feed.frameAfter(1, 0ms);
    ASSERT_TRUE(second);
    EXPECT_EQ(2u, second->number);

    // A closed feed wakes its viewers with nothing.
    feed.close();
    EXPECT_FALSE(feed.frameAfter(0, 1s));
    // Hiding the window and restoring the application and the phone profile keeps this screen out
    // of later tests.
    window->setHidden(true);
    UIApplication::resetSharedApplication();
    DeviceProfile::install(DeviceProfile::phone());
}

}  // namespace
}  // namespace lumora::sim
