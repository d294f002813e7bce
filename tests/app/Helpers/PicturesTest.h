#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/platform/ui/UITestEnvironment.h"
#include "tests/platform/ui/render/PixelTesting.h"
#include "tests/support/PictureDevices.h"

namespace lumora::test {

// A test that draws the screen with the real renderer on each picture device, over a black main
// window.
class PicturesTest : public UITest, public testing::WithParamInterface<PictureDevice> {
  protected:
    PicturesTest() : device_(GetParam().profile) {
        UIRenderer::install();
        QVRegisterNibs();
        window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window_->setBackgroundColor(QVStyleHelper::blackColor());
    }
    ~PicturesTest() override {
        window_->setHidden(true);
        TextLayoutEngine::install(nullptr);
    }

    CGFloat width() const { return window_->bounds().size.width; }

    // Draws every visible window at scale 2, keeping a copy in LUMORA_PICTURES_DIR when set.
    CGBitmap picture(const std::string& what) {
        if (window_->isHidden()) {
            window_->makeKeyAndVisible();
        }
        for (const auto& window : UIApplication::sharedApplication().windows()) {
            window->layoutIfNeeded();
        }
        CGBitmap bitmap = ScreenSnapshot::bitmapOfScreen(2);
        keepPicture(bitmap, what, GetParam());
        return bitmap;
    }

    // Some pixel of `view` (at scale 2) passes `test`.
    static bool anyIn(const CGBitmap& bitmap, const UIView& view,
                      const std::function<bool(Pixel)>& test) {
        return anyIn(bitmap, view.convertRectToView(view.bounds(), nullptr), test);
    }

    // Some pixel of `frame` (in screen points; the bitmap at scale 2) passes `test`.
    static bool anyIn(const CGBitmap& bitmap, const CGRect& frame,
                      const std::function<bool(Pixel)>& test) {
        for (int y = static_cast<int>(frame.origin.y * 2); y < CGRectGetMaxY(frame) * 2; ++y) {
            for (int x = static_cast<int>(frame.origin.x * 2); x < CGRectGetMaxX(frame) * 2; ++x) {
                if (test(pixelAt(bitmap, x, y))) {
                    return true;
                }
            }
        }
        return false;
    }

    static bool white(Pixel p) { return p.red > 230 && p.green > 230 && p.blue > 230; }
    static bool pink(Pixel p) { return p.red > 230 && p.green < 40 && p.blue > 50 && p.blue < 110; }
    static bool navy(Pixel p) { return p.red < 40 && p.green < 60 && p.blue > 30 && p.blue < 90; }

    DeviceProfileScope device_;
    std::shared_ptr<UIWindow> window_;
};

}  // namespace lumora::test
