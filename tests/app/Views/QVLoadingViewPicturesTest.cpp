/*
 * Renders the loading overlay in two states for each picture device and checks the bitmap. After a
 * load rejected as not connected, the banner, its title, the error message and the icon show their
 * colours, with the icon between banner and message. With a load that never settles and the
 * updating text shown, the message is white and sits below the pulse.
 */
#include <gtest/gtest.h>

#include "app/Views/QVLoadingView.h"
#include "shared/SessionManagers/QVBaseHTTPSessionManager.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace {

class QVLoadingViewPicturesTest : public lumora::test::PicturesTest {};

TEST_P(QVLoadingViewPicturesTest, TheErrorStateWithTheNoConnectionBannerReadsClearly) {
    // The load rejects at once with the app's NotConnected code, the case that also brings in the
    // no-connection banner.
    const auto overlay = QVLoadingView::initWithSuperview(*window, 64, true, true, [] {
        return Promise<void>::rejected(NSError::errorWithDomain(
            QVAppErrorDomain, static_cast<long>(QVContentErrorCode::NotConnected)));
    });
    overlay->startLoadingWithLoadAnimation(true, false);
    // Two seconds let the rejection's continuations and the banner's appearance finish before the
    // picture is taken.
    advance(2);
    const CGBitmap bitmap = picture("loading-error");

    const auto banner = overlay->noInternetAlertView.lock();
    EXPECT_TRUE(anyIn(bitmap, *banner->containerView.lock(), pink));
    EXPECT_TRUE(anyIn(bitmap, *banner->alertTitle.lock(), white));
    const auto label = overlay->errorMessageLabel.lock();
    EXPECT_TRUE(anyIn(bitmap, *label, white));
    const auto icon = overlay->iconView.lock();
    EXPECT_TRUE(anyIn(bitmap, *icon, white));
    // The icon sits above the message without touching its text, inside the overlay.
    const CGRect iconFrame = icon->convertRectToView(icon->bounds(), nullptr);
    const CGRect bannerFrame = banner->convertRectToView(banner->bounds(), nullptr);
    EXPECT_GT(iconFrame.origin.y, CGRectGetMaxY(bannerFrame));
    // The icon's bottom must lie above the label's top plus 20 points.
    EXPECT_LT(CGRectGetMaxY(icon->frame()), label->frame().origin.y + 20);
}

TEST_P(QVLoadingViewPicturesTest, TheUpdatingTextSitsUnderThePulse) {
    const auto overlay = QVLoadingView::initWithSuperview(
        *window, 0, false, true, [] { return Promise<void>::pending().first; });
    overlay->startLoadingWithLoadAnimation(true, true);
    const CGBitmap bitmap = picture("loading-updating");

    const auto label = overlay->errorMessageLabel.lock();
    EXPECT_TRUE(anyIn(bitmap, *label, white));
    const auto pulse = overlay->loadingAnimationView.lock();
    EXPECT_LT(pulse->frame().origin.y, label->frame().origin.y);
}

INSTANTIATE_TEST_SUITE_P(Devices, QVLoadingViewPicturesTest, lumora::test::pictureDevices(),
                         lumora::test::pictureDeviceName);

}  // namespace
