/*
 * Presents the notification prompt without animation over a plain pink-red base screen on each
 * picture device. It then captures the screen as the bitmap "notification-prompt" and checks
 * colours sampled in the picture, along with the top-to-bottom order of the image, the label and
 * the button inside the card.
 */
#include <gtest/gtest.h>

#include "app/Controllers/Dashboard/QVNotificationAlertViewController.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace {

class QVNotificationAlertPicturesTest : public lumora::test::PicturesTest {};

TEST_P(QVNotificationAlertPicturesTest, ThePromptCardReadsOverTheDimmedScreen) {
    const auto dashboard = std::make_shared<QVBaseViewController>();
    dashboard->view()->setBackgroundColor(QVStyleHelper::pinkRedColor());
    showAsRoot(dashboard);
    const auto prompt = std::make_shared<QVNotificationAlertViewController>();
    dashboard->presentViewController(prompt, false);
    advance(1);
    const CGBitmap bitmap = picture("notification-prompt");

    // The pixel at (8, 8) must match the given RGBA within a tolerance of 10.
    EXPECT_TRUE(pixelNear(bitmap, 8, 8, {153, 0, 47, 255}, 10));
    EXPECT_TRUE(anyIn(bitmap, *prompt->descriptionLabel.lock(), white));
    EXPECT_TRUE(anyIn(bitmap, *prompt->okButton.lock(), pink));
    EXPECT_TRUE(anyIn(bitmap, *prompt->notificationImageView.lock(), white));
    // Everything inside the card, one under the other.
    const auto card = prompt->innerView.lock();
    const auto label = prompt->descriptionLabel.lock();
    const auto ok = prompt->okButton.lock();
    // Each element must end at or above the top of the next, and the button must end within the
    // card's height.
    EXPECT_LE(CGRectGetMaxY(prompt->notificationImageView.lock()->frame()),
              label->frame().origin.y);
    EXPECT_LE(CGRectGetMaxY(label->frame()), ok->frame().origin.y);
    EXPECT_LE(CGRectGetMaxY(ok->frame()), card->bounds().size.height);
}

INSTANTIATE_TEST_SUITE_P(Devices, QVNotificationAlertPicturesTest, lumora::test::pictureDevices(),
                         lumora::test::pictureDeviceName);

}  // namespace
