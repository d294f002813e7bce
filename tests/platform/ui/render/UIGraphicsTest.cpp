/*
 * Checks the image context stack: a context can be pushed at a size and scale, drawn into, turned
 * into an image and popped, and contexts nest so the outer one becomes current again. Scale 0
 * takes the installed device profile's screen scale, an opaque context starts black, and a context
 * without area is still pushed so begin and end calls stay balanced.
 */
#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/render/ImageSurfaceCache.h"
#include "platform/ui/render/UIGraphics.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

// Copies the image's bitmap; the image must have one, since it is dereferenced without a check.
CGBitmap pixelsOf(const UIImage& image) {
    return *image.bitmap();
}

}  // namespace

TEST(UIGraphicsTest, AOnePointImageOfAColour) {
    UIGraphicsBeginImageContextWithOptions({1, 1}, false, 1);
    CGContext* context = UIGraphicsGetCurrentContext();
    ASSERT_NE(nullptr, context);
    context->fillRect({{0, 0}, {1, 1}}, *UIColor::colorWithRed(1, 0, 79.0 / 255, 1));
    const auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();

    ASSERT_NE(nullptr, image);
    EXPECT_EQ(CGSizeMake(1, 1), image->size());
    EXPECT_EQ(1, image->scale());
    EXPECT_TRUE(pixelNear(pixelsOf(*image), 0, 0, {255, 0, 79, 255}, 1));
    // Ending the only context leaves none current.
    EXPECT_EQ(nullptr, UIGraphicsGetCurrentContext());
}

TEST(UIGraphicsTest, ContextsNestAndScaleZeroIsTheScreens) {
    DeviceProfile profile = DeviceProfile::phone();
    // A screen scale of 3 makes the scale-0 context below distinguishable from the default of 1.
    profile.screenScale = 3;
    DeviceProfile::install(profile);
    UIGraphicsBeginImageContextWithOptions({4, 2}, false, 0);
    CGContext* outer = UIGraphicsGetCurrentContext();
    UIGraphicsBeginImageContext({2, 2});
    EXPECT_NE(outer, UIGraphicsGetCurrentContext());
    // The plain begin call uses scale 1, not the screen's 3.
    EXPECT_EQ(1, UIGraphicsGetImageFromCurrentImageContext()->scale());
    UIGraphicsEndImageContext();
    EXPECT_EQ(outer, UIGraphicsGetCurrentContext());
    const auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // Restores the standard phone profile so the raised screen scale does not reach later tests.
    DeviceProfile::install(DeviceProfile::phone());

    EXPECT_EQ(3, image->scale());
    // 4 points wide at scale 3 gives 12 pixels, while the size stays in points.
    EXPECT_EQ(12, image->pixelWidth());
    EXPECT_EQ(CGSizeMake(4, 2), image->size());
}

TEST(UIGraphicsTest, AnOpaqueContextStartsBlack) {
    UIGraphicsBeginImageContextWithOptions({1, 1}, true, 1);
    const auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_TRUE(pixelNear(pixelsOf(*image), 0, 0, kBlack, 0));
}

TEST(UIGraphicsTest, AContextWithoutAreaDrawsNothingAndStaysBalanced) {
    UIGraphicsBeginImageContextWithOptions({1, 1}, false, 1);
    CGContext* outer = UIGraphicsGetCurrentContext();
    // A width of 0 gives no drawable context, so nothing is current and no image can be taken, yet
    // one entry is pushed.
    UIGraphicsBeginImageContextWithOptions({0, 10}, false, 1);
    EXPECT_EQ(nullptr, UIGraphicsGetCurrentContext());
    EXPECT_EQ(nullptr, UIGraphicsGetImageFromCurrentImageContext());
    // This end pops the empty entry, bringing the outer context back.
    UIGraphicsEndImageContext();
    EXPECT_EQ(outer, UIGraphicsGetCurrentContext());
    UIGraphicsEndImageContext();
    UIGraphicsEndImageContext();  // one too many: logged, nothing else
    EXPECT_EQ(nullptr, UIGraphicsGetCurrentContext());
}
