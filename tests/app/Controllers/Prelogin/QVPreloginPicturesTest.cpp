#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Controllers/Prelogin/QVLoginMethodViewController.h"
#include "app/Controllers/Prelogin/QVLoginViewController.h"
#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "platform/ui/testing/Keyboard.h"
#include "tests/app/Controllers/Prelogin/PreloginFlowHarness.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/platform/ui/UITestEnvironment.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace lumora::test {
namespace {

struct Device {
    const char* name;
    DeviceProfile profile;
};

void PrintTo(const Device& device, std::ostream* out) {
    *out << device.name;
}

// The sign-in flow drawn on a small phone, a large phone and a pad; LUMORA_PICTURES_DIR keeps
// the pictures to look at.
class QVPreloginPicturesTest : public UITest, public testing::WithParamInterface<Device> {
  protected:
    QVPreloginPicturesTest() : device_(GetParam().profile) { UIRenderer::install(); }
    ~QVPreloginPicturesTest() override {
        flow.reset();
        TextLayoutEngine::install(nullptr);
    }

    CGBitmap picture(const std::string& what) {
        flow->settle();
        CGBitmap bitmap = ScreenSnapshot::bitmapOfScreen(2);
        if (const char* folder = std::getenv("LUMORA_PICTURES_DIR")) {
            CairoBitmap::writePNG(
                bitmap, std::filesystem::path(folder) / (what + "-" + GetParam().name + ".png"));
        }
        return bitmap;
    }

    // The centre of `view` on the screen, at scale 2.
    static std::pair<int, int> centre(const UIView& view) {
        const CGRect frame = view.convertRectToView(view.bounds(), nullptr);
        return {static_cast<int>((frame.origin.x + frame.size.width / 2) * 2),
                static_cast<int>((frame.origin.y + frame.size.height / 2) * 2)};
    }

    DeviceProfileScope device_;
    std::optional<PreloginFlowHarness> flow{std::in_place};
};

TEST_P(QVPreloginPicturesTest, Onboarding) {
    flow->presentFlow();
    flow->settle(0.7);
    const CGBitmap bitmap = picture("prelogin-onboarding");
    auto& step = *flow->onboarding;
    // The panel is white beside the get-started title; the carousel's page is navy.
    const auto button = step.registerButton.lock();
    const CGRect frame = button->convertRectToView(button->bounds(), nullptr);
    EXPECT_TRUE(pixelNear(bitmap, static_cast<int>(frame.origin.x * 2 + 8),
                          static_cast<int>((frame.origin.y + frame.size.height / 2) * 2),
                          {255, 255, 255, 255}, 12));
    const auto [px, py] = centre(*step.pageView.lock());
    EXPECT_TRUE(pixelNear(bitmap, static_cast<int>(frame.origin.x * 2 + 8), py,
                          {0x07, 0x1d, 0x33, 255}, 40));
    (void)px;
}

TEST_P(QVPreloginPicturesTest, ACardWithAFieldInItsErrorState) {
    flow->presentFlow();
    flow->navigation->navigateToLoginFlowReplacingStack(false);
    flow->settle();
    const auto step = flow->topStep<QVLoginMethodViewController>();
    ASSERT_NE(step, nullptr);
    NSNotificationCenter::defaultCenter().postNotificationName(kQVFacebookActionDidFail);
    step->emailFieldView.lock()->setState(QVPreloginFieldStateIncorrect);
    flow->settle(0.31);
    const CGBitmap bitmap = picture("prelogin-error-banner");
    const auto banner = step->errorMessageView.lock();
    const CGRect frame = banner->convertRectToView(banner->bounds(), nullptr);
    EXPECT_TRUE(pixelNear(bitmap, static_cast<int>(frame.origin.x * 2 + 6),
                          static_cast<int>(frame.origin.y * 2 + 6), {255, 0, 79, 255}, 12));
}

TEST_P(QVPreloginPicturesTest, EmailLogInWithItsBanner) {
    flow->presentFlow();
    flow->navigation->navigateToEmailLoginWithAnimation(false);
    flow->settle(0.5);
    const auto step = flow->topStep<QVLoginViewController>();
    ASSERT_NE(step, nullptr);
    Keyboard::type("ada@lumora.test");
    picture("prelogin-email-login");
    step->_showErrorWithMessage(NSLocalizedString("QVPrelogin.Login.Error"));
    flow->settle(0.5);
    const CGBitmap bitmap = picture("prelogin-email-login-error");
    // The banner opened above the rows, which stay below it.
    const auto banner = step->errorBanner.view.lock();
    const auto row = step->emailFieldView.lock();
    EXPECT_GT(banner->frame().size.height, 30);
    EXPECT_GE(row->convertRectToView(row->bounds(), nullptr).origin.y,
              banner->convertRectToView(banner->bounds(), nullptr).origin.y +
                  banner->frame().size.height);
    const auto [x, y] = centre(*banner);
    EXPECT_TRUE(pixelNear(
        bitmap,
        12 + static_cast<int>(banner->convertRectToView(banner->bounds(), nullptr).origin.x * 2), y,
        {255, 0, 79, 255}, 12));
    (void)x;
}

TEST_P(QVPreloginPicturesTest, RegistrationForm) {
    flow->presentFlow();
    flow->navigation->navigateToEmailRegistrationFlow();
    flow->settle(0.5);
    const auto form = flow->topStep<QVRegistrationViewController>();
    ASSERT_NE(form, nullptr);
    Keyboard::type("nora@lumora.test");
    form->firstNameTextField.lock()->becomeFirstResponder();
    Keyboard::type("Nora");
    form->dismissKeyboard();
    form->setAcceptsTermsAndConditions(true);
    picture("prelogin-registration");
    // Every row lies inside the form, one under another.
    const auto email = form->emailAddressFieldView.lock();
    const auto postcode = form->postcodeTextField.lock();
    EXPECT_LT(email->convertRectToView(email->bounds(), nullptr).origin.y,
              postcode->convertRectToView(postcode->bounds(), nullptr).origin.y);
    EXPECT_GT(form->termsAndConditionsLabel.lock()->frame().size.height, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, QVPreloginPicturesTest,
                         testing::Values(Device{"smallPhone", phoneOfWidth(320, 568)},
                                         Device{"largePhone", phoneOfWidth(414, 896)},
                                         Device{"pad",
                                                [] {
                                                    DeviceProfile pad = DeviceProfile::pad();
                                                    pad.screenSize = {1024, 1366};
                                                    return pad;
                                                }()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumora::test
