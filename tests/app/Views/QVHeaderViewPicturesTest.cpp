/*
 * Renders a header bar above a refreshing bar stretched by a 60-point pull, once per picture
 * device, and checks the bitmap. Each header button, the logo and the refresh label must contain
 * white pixels, the logo must end left of the live stream button, and the bar must show pink at
 * its middle and black near its left edge.
 */
#include <gtest/gtest.h>

#include "app/Views/QVHeaderView.h"
#include "app/Views/QVRefreshingView.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Views/InNib.h"

namespace {

class QVHeaderViewPicturesTest : public lumora::test::PicturesTest {};

TEST_P(QVHeaderViewPicturesTest, TheHeaderAndAPulledRefreshBarReadClearly) {
    const auto header = lumora::test::loadInNib<QVHeaderView>(CGRectMake(0, 20, width(), 64));
    window->addSubview(header);
    const auto refreshing =
        lumora::test::loadInNib<QVRefreshingView>(CGRectMake(0, 84, width(), 60));
    window->addSubview(refreshing);
    window->layoutIfNeeded();
    // A -60 offset stretches the bar as a 60-point pull would. Per QVRefreshingViewTest, each
    // inner edge then sits at half the width minus 60, leaving the pink gap between them.
    refreshing->stretchBarByOffset({0, -60});
    const CGBitmap bitmap = picture("header-refresh");

    for (const auto& button :
         {header->settingsButton, header->searchButton, header->livestreamButton}) {
        EXPECT_TRUE(anyIn(bitmap, *button.lock(), white));
    }
    // The logo's letters, clear of the buttons.
    const auto logo = ViewFinder(header).viewWithAccessibilityIdentifier("logoImageView");
    ASSERT_TRUE(logo);
    EXPECT_TRUE(anyIn(bitmap, *logo, white));
    const auto livestream = header->livestreamButton.lock();
    // Both rectangles are converted into the header's coordinates so their edges compare in one
    // space.
    EXPECT_LT(CGRectGetMaxX(logo->convertRectToView(logo->bounds(), header.get())),
              livestream->convertRectToView(livestream->bounds(), header.get()).origin.x);
    // The pull opens a pink gap in the middle of the bar, black towards the edges.
    const int barY = static_cast<int>((84 + 2) * 2);
    EXPECT_TRUE(pixelNear(bitmap, static_cast<int>(width()), barY, {255, 0, 79, 255}, 12));
    EXPECT_TRUE(pixelNear(bitmap, 4, barY, {0, 0, 0, 255}, 12));
    EXPECT_TRUE(anyIn(bitmap, *refreshing->refreshLabel.lock(), white));
}

INSTANTIATE_TEST_SUITE_P(Devices, QVHeaderViewPicturesTest, lumora::test::pictureDevices(),
                         lumora::test::pictureDeviceName);

}  // namespace
