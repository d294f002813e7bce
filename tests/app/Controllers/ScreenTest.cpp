/*
 * Implements the screen-test base. Construction installs the device scope, then an optional manual
 * clock, then the nibs, an empty image cache and a window sized from the main screen as that
 * device reports it. Teardown comes in two stages: TearDown removes the window, the navigation
 * stack, the run loop's state and the network while the test's members still live, and the
 * destructor later drops the cast receiver, the images and a picture test's text layout engine.
 * `advance` chooses between tenth-of-a-second media steps, the manual clock and the time driver.
 * The wait helpers hand the count of active HTTP tasks to the run loop or time driver, each with a
 * time limit.
 */
#include "tests/app/Controllers/ScreenTest.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/images/ImageCache.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/render/UIRenderer.h"
#include "platform/ui/testing/TimeDriver.h"
#include "tests/platform/cast/CastStage.h"
#include "tests/platform/media/MediaScenario.h"
#include "tests/shared/SessionManagers/ContentServiceTest.h"

namespace lumora::test {

namespace {

// Limits in seconds: 10 for runUntil and finishRequests, 30 for settle. Media time passes in
// 0.1-second steps.
constexpr double kRequestsLimit = 10;
constexpr double kSettleLimit = 30;
constexpr double kMediaStep = 0.1;

bool requestsInFlight() {
    return HTTPClient::shared().activeTaskCount() > 0;
}

}  // namespace

// device_ is declared before clock_, so the device scope is in place before the clock and before
// the window takes the screen's bounds.
ScreenTest::ScreenTest(const DeviceProfile& device, ScreenClock clock) : device_(device) {
    if (clock == ScreenClock::Manual) {
        clock_.emplace();
    }
    QVRegisterNibs();
    ImageCache::shared().removeAllImages();
    window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
}

ScreenTest::ScreenTest(const PictureDevice& device) : ScreenTest(device.profile) {
    pictureDevice_ = device;
    // Only picture tests draw with the real renderer; the destructor checks pictureDevice_ to undo
    // the text layout engine.
    UIRenderer::install();
    window->setBackgroundColor(QVStyleHelper::blackColor());
}

void ScreenTest::TearDown() {
    // A test may have taken its window down itself.
    if (window) {
        window->setHidden(true);
        window.reset();
    }
    navigation.reset();
    // The run loop is reset only after the window and the stack are released, so anything they
    // queue on the way out is dropped with it.
    RunLoop::main().reset();
    // Closes the client's kept-alive connections before the server stops.
    HTTPClient::resetShared();
    server.reset();
}

// The receiver goes after the test's own members: a player that cast clears its playback there.
ScreenTest::~ScreenTest() {
    cast_.reset();
    ImageCache::shared().removeAllImages();
    if (pictureDevice_) {
        TextLayoutEngine::install(nullptr);
    }
}

void ScreenTest::advance(double seconds) {
    if (playsMedia_) {
        // The 1e-9 margin stops floating-point drift from adding an extra step. advance(0.3) takes
        // three steps of 0.1, with the network answering after each. A time below a tenth, such as
        // 0.05, still takes one whole step.
        for (double passed = 0; passed < seconds - 1e-9; passed += kMediaStep) {
            TimeDriver::advance(kMediaStep);
            finishTransfers();
        }
        return;
    }
    // The manual clock exists only when the test was built with ScreenClock::Manual.
    if (clock_) {
        clock_->advance(seconds);
    } else {
        TimeDriver::advance(seconds);
    }
}

void ScreenTest::startServer() {
    server = startContentService();
}

void ScreenTest::startMedia() {
    server = startMediaServer();
    // Media stepping begins only after the content client is configured against the media server.
    EXPECT_TRUE(QVContentSessionManager::configure(server->baseURL(), server->certificatePEM()));
    playsMedia_ = true;
}

NSURL ScreenTest::mediaURL(const std::string& path) const {
    return lumora::test::mediaURL(*server, path);
}

CastStage& ScreenTest::startCast() {
    cast_ = std::make_unique<CastStage>(*server);
    return *cast_;
}

void ScreenTest::showInWindow(const std::shared_ptr<UIViewController>& screen) {
    navigation = std::make_shared<QVNavigationViewController>(screen);
    showAsRoot(navigation);
    window->layoutIfNeeded();
}

void ScreenTest::showAsRoot(const std::shared_ptr<UIViewController>& controller) {
    // The test may have installed its device since the window was made.
    window->setFrame(UIScreen::mainScreen()->bounds());
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
}

void ScreenTest::showView(const std::shared_ptr<UIView>& view) {
    window->setFrame(UIScreen::mainScreen()->bounds());
    window->addSubview(view);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
}

bool ScreenTest::runUntil(const std::function<bool()>& done) {
    return RunLoop::main().runUntil(done, kRequestsLimit);
}

bool ScreenTest::finishRequests() {
    return TimeDriver::finishRequests(requestsInFlight, kRequestsLimit);
}

bool ScreenTest::settle() {
    return TimeDriver::settle(requestsInFlight, kSettleLimit);
}

CGBitmap ScreenTest::picture(const std::string& what) {
    EXPECT_TRUE(pictureDevice_) << "pictures are drawn on a picture device";
    // A test may have hidden the window; drawing needs it visible.
    if (window->isHidden()) {
        window->makeKeyAndVisible();
    }
    // The phone fallback is used only when the expectation above has already failed.
    return pictureOfScreen(what,
                           pictureDevice_.value_or(PictureDevice{"phone", DeviceProfile::phone()}));
}

CGBitmap ScreenTest::settledPicture(const std::string& what) {
    EXPECT_TRUE(settle()) << what << ": the screen never got quiet";
    return picture(what);
}

bool PicturesTest::anyIn(const CGBitmap& bitmap, const UIView& view,
                         const std::function<bool(Pixel)>& test) {
    // A null target view converts the view's bounds into window coordinates.
    return anyIn(bitmap, view.convertRectToView(view.bounds(), nullptr), test);
}

bool PicturesTest::anyIn(const CGBitmap& bitmap, const CGRect& frame,
                         const std::function<bool(Pixel)>& test) {
    return anyPixelIn(bitmap, frame, test);
}

}  // namespace lumora::test
