/*
 * Tests captureImage. It draws a view with its subviews, over the view's bounds, into an image
 * sized in points at the installed profile's screen scale. Parts that nothing draws come out
 * black, and a view without area gives null and logs a message.
 */
#include <memory>

#include <gtest/gtest.h>

#include "corelib/UIView+Capture.h"
#include "platform/foundation/DeviceProfile.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/ui/UITestEnvironment.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

using namespace lumora::test;

}  // namespace

class UIViewCaptureTest : public UITest {};

TEST_F(UIViewCaptureTest, ThePictureIsOfTheBoundsAtTheScreensScaleWithSubviews) {
    DeviceProfile profile = DeviceProfile::phone();
    profile.screenScale = 3;
    DeviceProfile::install(profile);
    auto view = std::make_shared<UIView>(CGRectMake(50, 50, 4, 2));
    view->setBackgroundColor(UIColor::redColor());
    auto right = std::make_shared<UIView>(CGRectMake(2, 0, 2, 2));
    right->setBackgroundColor(UIColor::blueColor());
    view->addSubview(right);

    const auto image = captureImage(*view);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(CGSizeMake(4, 2), image->size());
    EXPECT_EQ(3, image->scale());
    const CGBitmap& bitmap = *image->bitmap();
    // At scale 3 the 4-point width is 12 pixels, and the (50, 50) origin plays no part. Pixel (1,
    // 1) lies in the red left half. Pixel (11, 5), the last pixel of the bottom row, lies in the
    // blue subview, which covers pixels 6 to 11.
    ASSERT_EQ(12, bitmap.width);
    EXPECT_TRUE(pixelNear(bitmap, 1, 1, kRed, 0));
    EXPECT_TRUE(pixelNear(bitmap, 11, 5, kBlue, 0));
}

TEST_F(UIViewCaptureTest, WhatIsNotDrawnIsBlackAndAViewWithoutAreaGivesNothing) {
    auto clear = std::make_shared<UIView>(CGRectMake(0, 0, 2, 2));
    const auto image = captureImage(*clear);
    ASSERT_NE(nullptr, image);
    EXPECT_TRUE(pixelNear(*image->bitmap(), 0, 0, kBlack, 0));

    LogCapture log;
    auto empty = std::make_shared<UIView>();
    EXPECT_EQ(nullptr, captureImage(*empty));
    EXPECT_NE(std::string::npos, log.text().find("without area"));
}
