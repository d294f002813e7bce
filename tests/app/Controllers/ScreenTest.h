#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/CGBitmap.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "services/devserver/DevServer.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/platform/ui/render/PixelTesting.h"
#include "tests/shared/SessionManagers/ContentServiceTest.h"
#include "tests/support/PictureDevices.h"

namespace lumora::test {

class CastStage;

// Screen tests run on a manual clock, or on the system clock where the screen must meet real time.
enum class ScreenClock { Manual, System };

// The base of every screen test (copy QVSearchViewControllerTest.cpp to start one): a device
// (the phone unless given), a clock (manual unless given), the app's nibs, one window the size of
// the screen, and a devserver of its own over verified TLS when the test starts one. After the test
// the window goes, the client's connections close before the server stops and the image cache
// empties; the test main starts everything else afresh (the application and the animation record
// among the shared instances).
class ScreenTest : public testing::Test {
  protected:
    explicit ScreenTest(const DeviceProfile& device = DeviceProfile::phone(),
                        ScreenClock clock = ScreenClock::Manual);
    // Draws with the real renderer; pictures are kept as "<what>-<device>.png".
    explicit ScreenTest(const PictureDevice& device);
    ~ScreenTest() override;
    // Takes the window down while the test's members still live: what its screens are told on
    // the way goes to them. A test that has more to undo does it in its destructor.
    void TearDown() final;

  public:
    // Lets `seconds` pass. Once media plays (startMedia) it passes in tenths, the network
    // answering after each, as a stream loads while it plays.
    void advance(double seconds);
    ManualClockScope& clock() { return *clock_; }

    // A devserver of its own, with the content client set up against it.
    void startServer();
    // The same serving media, its clock standing at 2016-03-01T10:07:30Z for live channels.
    void startMedia();
    NSURL mediaURL(const std::string& path) const;
    // A cast receiver on the network playing the media; after startMedia().
    CastStage& startCast();
    CastStage& cast() { return *cast_; }

    // `screen` as the root of a screen stack in the key window, laid out.
    void showInWindow(const std::shared_ptr<UIViewController>& screen);
    // `controller` as the window's root, the window key and visible.
    void showAsRoot(const std::shared_ptr<UIViewController>& controller);
    // `view` (a data source's list, without its screen) in the key window, laid out.
    void showView(const std::shared_ptr<UIView>& view);

    // Runs the loop, network included, until `done`; false after 10 s.
    static bool runUntil(const std::function<bool()>& done);
    // Until no request is in flight, the clock standing; then lays the windows out. False after
    // 10 s.
    static bool finishRequests();
    // Until no request is in flight, no animation or transition runs and no one-off timer is due
    // soon, letting the clock move; false when the screen never got quiet.
    static bool settle();

    // Every visible window drawn at scale 2 (the window made key and visible first, when hidden).
    CGBitmap picture(const std::string& what);
    // The same once the screen has settled: every image in sight come or failed, and faded in.
    CGBitmap settledPicture(const std::string& what);

    CGFloat width() const { return window->bounds().size.width; }

    std::unique_ptr<lumora::devserver::DevServer> server;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QVNavigationViewController> navigation;

  private:
    DeviceProfileScope device_;
    std::optional<ManualClockScope> clock_;
    std::optional<PictureDevice> pictureDevice_;
    bool playsMedia_ = false;
    std::unique_ptr<CastStage> cast_;
};

// A screen test drawn on each picture device: TEST_P, instantiated with pictureDevices().
class PicturesTest : public ScreenTest, public testing::WithParamInterface<PictureDevice> {
  protected:
    PicturesTest() : ScreenTest(GetParam()) {}

    // Some pixel of `view` (at scale 2) passes `test`.
    static bool anyIn(const CGBitmap& bitmap, const UIView& view,
                      const std::function<bool(Pixel)>& test);
    // Some pixel of `frame` (in screen points; the bitmap at scale 2) passes `test`.
    static bool anyIn(const CGBitmap& bitmap, const CGRect& frame,
                      const std::function<bool(Pixel)>& test);

    static bool white(Pixel p) { return p.red > 230 && p.green > 230 && p.blue > 230; }
    static bool pink(Pixel p) { return p.red > 230 && p.green < 40 && p.blue > 50 && p.blue < 110; }
    static bool navy(Pixel p) { return p.red < 40 && p.green < 60 && p.blue > 30 && p.blue < 90; }
};

}  // namespace lumora::test
