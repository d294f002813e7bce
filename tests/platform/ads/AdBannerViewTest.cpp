/*
 * Tests AdBannerView against the development server's ad routes over HTTPS. SetUp installs a phone
 * profile, starts the server, trusts its certificate and points AdServerSettings at its port. Each
 * test then loads a banner and runs the main run loop until the DelegateRecorder has heard a
 * success or a failure. The server's ad routes record each request and can be told how to answer a
 * unit, so tests check both what the banner sent and what it showed. TearDown resets the shared
 * client, the main run loop and the image cache, so no task or cached creative reaches the next
 * test.
 */
#include "platform/ads/AdBannerView.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <gmock/gmock.h>

#include "platform/ads/AdError.h"
#include "platform/ads/AdServerSettings.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/images/ImageCache.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/LayerSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "platform/ui/testing/Finger.h"
#include "services/devserver/AdRoutes.h"
#include "services/devserver/DevServer.h"

using testing::ElementsAre;
using testing::Pair;

namespace {

using namespace lumora::devserver;

// Units the server has creatives for. As the abandoning test shows, a pad-unit load yields a
// click-through ending in from=ipad.
constexpr const char* kPhoneUnit = "/6022/vela.lumora/iphone";
constexpr const char* kPadUnit = "/6022/vela.lumora/ipad";

// What a banner told its delegate.
class DelegateRecorder : public AdBannerViewDelegate {
  public:
    int received = 0;
    // Each error the banner reported, so tests can count them and check their domain and code.
    std::vector<NSError> failures;

    void didReceiveAd(AdBannerView&) override { ++received; }
    void didFailToReceiveAdWithError(AdBannerView&, const NSError& error) override {
        failures.push_back(error);
    }
    // True once either callback has run; waitForDelegate polls this condition.
    bool told() const { return received + static_cast<int>(failures.size()) > 0; }
};

}  // namespace

class AdBannerViewTest : public testing::Test {
  protected:
    // The server must be running before its port and certificate can be used, and configure must
    // accept the URL or the test stops.
    void SetUp() override {
        DeviceProfile::install(DeviceProfile::phone());
        server = DevServer::start();
        HTTPClient::shared().setTrustedCertificatesPEM(server->certificatePEM());
        ASSERT_TRUE(
            AdServerSettings::configure("https://127.0.0.1:" + std::to_string(server->port())));
        ImageCache::shared().removeAllImages();
        delegate = std::make_shared<DelegateRecorder>();
    }

    // The server is released last, after the client, run loop and cache no longer hold anything
    // from this test.
    void TearDown() override {
        HTTPClient::resetShared();
        RunLoop::main().reset();
        ImageCache::shared().removeAllImages();
        server.reset();
    }

    // Every banner reports to the fixture's current recorder. kAdSizeBanner is 320 x 50 points, as
    // the first test checks.
    std::shared_ptr<AdBannerView> banner(const std::string& unit, AdSize size = kAdSizeBanner) {
        auto view = AdBannerView::make(size);
        view->adUnitID = unit;
        view->delegate = delegate;
        return view;
    }

    // A copy of the banner's picture in LUMORA_PICTURES_DIR, when set, to look at.
    static void keepPicture(AdBannerView& view, const std::string& name) {
        // Without the variable nothing is written. With it, the banner's layer is written as a PNG
        // at scale 2.
        if (const char* folder = std::getenv("LUMORA_PICTURES_DIR")) {
            EXPECT_TRUE(
                LayerSnapshot::writePNGOfLayer(*view.layer(), std::string(folder) + "/" + name, 2));
        }
    }

    void waitForDelegate() {
        // Gives up after 10 seconds without a callback, so a silent banner fails the test instead
        // of hanging it.
        ASSERT_TRUE(RunLoop::main().runUntil([this] { return delegate->told(); }, 10));
    }

    std::unique_ptr<DevServer> server;
    std::shared_ptr<DelegateRecorder> delegate;
};

TEST_F(AdBannerViewTest, ShowsTheUnitsCreativeAndSendsTheTargeting) {
    const auto view = banner(kPhoneUnit);
    // The value holds characters that separate query parts, and the server's record below shows it
    // arrives unchanged.
    view->loadRequest({.customTargeting = {{"platform", "iphone"}, {"show", "a & b=c"}}});
    waitForDelegate();

    EXPECT_EQ(1, delegate->received);
    // The streamed message reads failures[0] only when the assertion fails, that is, when there is
    // at least one failure.
    ASSERT_TRUE(delegate->failures.empty()) << delegate->failures[0].localizedDescription();
    const auto& image = view->creativeView()->image();
    ASSERT_NE(nullptr, image);
    // Drawn for the banner's 320 x 50 points at the screen's scale.
    EXPECT_EQ(320 * UIScreen::mainScreen()->scale(), image->pixelWidth());
    EXPECT_EQ(50 * UIScreen::mainScreen()->scale(), image->pixelHeight());
    UIRenderer::install();
    keepPicture(*view, "ad-banner.png");
    ASSERT_TRUE(view->clickThroughURL());
    EXPECT_EQ("https://premium.lumora.example/offer?from=iphone",
              view->clickThroughURL()->absoluteString());

    // Exactly one request reached the server. It carries the unit, the banner's size in points
    // (not pixels) and the targeting pairs in the order given.
    const auto requests = server->ads().requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(kPhoneUnit, requests[0].unit);
    EXPECT_EQ(320, requests[0].width);
    EXPECT_EQ(50, requests[0].height);
    EXPECT_THAT(requests[0].targeting,
                ElementsAre(Pair("platform", "iphone"), Pair("show", "a & b=c")));
}

TEST_F(AdBannerViewTest, ATapOpensTheClickThroughOnceAnAdIsShown) {
    const auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    const auto view = banner(kPhoneUnit);
    window->addSubview(view);

    // Before any ad has loaded, a tap reaches the banner but opens nothing.
    EXPECT_EQ(TapOutcome::Delivered, Finger::tapView(*view));
    EXPECT_TRUE(UIApplication::sharedApplication().openedURLs().empty());

    view->loadRequest({});
    waitForDelegate();
    EXPECT_EQ(TapOutcome::Delivered, Finger::tapView(*view));
    ASSERT_EQ(1u, UIApplication::sharedApplication().openedURLs().size());
    EXPECT_EQ(*view->clickThroughURL(), UIApplication::sharedApplication().openedURLs()[0]);
    window->setHidden(true);
}

TEST_F(AdBannerViewTest, TellsTheDelegateWhyThereIsNoAd) {
    struct Case {
        std::string unit;
        std::optional<AdAnswer> answer;
        AdErrorCode expected;
        std::size_t requestsSent;
    };
    // NoFill and ServerError are answers set on the server. An unknown unit with no answer set
    // gets no fill. An empty unit is refused by the banner itself with AdErrorInvalidRequest,
    // without sending anything, as requestsSent of 0 checks.
    for (const Case& c : {
             Case{kPhoneUnit, AdAnswer::NoFill, AdErrorNoFill, 1},
             Case{kPhoneUnit, AdAnswer::ServerError, AdErrorServerError, 1},
             Case{"/6022/no.such/unit", std::nullopt, AdErrorNoFill, 1},
             Case{"", std::nullopt, AdErrorInvalidRequest, 0},
         }) {
        SCOPED_TRACE(c.unit);
        // The earlier case's answer and recorder are replaced, so each case's checks see only its
        // own callbacks.
        server->ads().resetAnswers();
        if (c.answer) {
            server->ads().setAnswer(c.unit, *c.answer);
        }
        delegate = std::make_shared<DelegateRecorder>();
        const auto view = banner(c.unit);
        view->loadRequest({});
        waitForDelegate();
        EXPECT_EQ(0, delegate->received);
        ASSERT_EQ(1u, delegate->failures.size());
        EXPECT_EQ(AdErrorDomain, delegate->failures[0].domain);
        EXPECT_EQ(c.expected, delegate->failures[0].code);
        // A failed load leaves the creative view without an image.
        EXPECT_EQ(nullptr, view->creativeView()->image());
        EXPECT_EQ(c.requestsSent, server->ads().requests().size());
    }
}

TEST_F(AdBannerViewTest, AnAnswerSlowerThanTheTimeoutIsANetworkError) {
    server->ads().setAnswer(kPhoneUnit, AdAnswer::Slow);
    const auto view = banner(kPhoneUnit);
    // A 0.3-second timeout is shorter than the Slow answer, so the banner stops waiting and
    // reports AdErrorNetworkError.
    view->timeoutInterval = 0.3;
    view->loadRequest({});
    waitForDelegate();
    ASSERT_EQ(1u, delegate->failures.size());
    EXPECT_EQ(AdErrorNetworkError, delegate->failures[0].code);
}

TEST_F(AdBannerViewTest, ANewLoadAbandonsTheOneBefore) {
    server->ads().setAnswer(kPhoneUnit, AdAnswer::Slow);
    const auto view = banner(kPhoneUnit);
    view->loadRequest({});
    // Waits until the slow request has reached the server, so the second load has one in flight to
    // abandon.
    ASSERT_TRUE(RunLoop::main().runUntil([this] { return !server->ads().requests().empty(); }, 10));

    // With the pad unit, the click-through checked below tells the second load's ad from the
    // first's.
    view->adUnitID = kPadUnit;
    view->loadRequest({});
    waitForDelegate();
    // The held answer is released only after the second load has ended. With no active task left,
    // nothing of the first load can reach the delegate, which heard exactly once.
    server->ads().releaseSlowAnswers();
    // The first request was ended, so nothing of it can arrive.
    EXPECT_EQ(0u, HTTPClient::shared().activeTaskCount());
    EXPECT_EQ(1, delegate->received);
    EXPECT_TRUE(delegate->failures.empty());
    EXPECT_EQ("https://premium.lumora.example/offer?from=ipad",
              view->clickThroughURL()->absoluteString());
}

TEST_F(AdBannerViewTest, ABannerReleasedWhileLoadingEndsItsRequestAndTellsNoOne) {
    server->ads().setAnswer(kPhoneUnit, AdAnswer::Slow);
    auto view = banner(kPhoneUnit);
    view->loadRequest({});
    ASSERT_TRUE(RunLoop::main().runUntil([this] { return !server->ads().requests().empty(); }, 10));
    // Drops the last reference while the slow request is still in flight. One run-loop pass
    // follows, after which no task is active and the delegate was never told.
    view.reset();
    RunLoop::main().runOnce();
    EXPECT_EQ(0u, HTTPClient::shared().activeTaskCount());
    EXPECT_FALSE(delegate->told());
}

TEST_F(AdBannerViewTest, AMediumRectangleShowsItsCreative) {
    UIRenderer::install();
    // Installing the pad profile replaces the phone profile that SetUp installed.
    DeviceProfile::install(DeviceProfile::pad());
    const auto view = banner(kPadUnit, kAdSizeMediumRectangle);
    view->setBackgroundColor(UIColor::blackColor());
    view->loadRequest({.customTargeting = {{"platform", "ipad"}}});
    waitForDelegate();
    ASSERT_EQ(1, delegate->received);
    EXPECT_EQ(CGSizeMake(300, 250), view->bounds().size);
    EXPECT_EQ(view->bounds(), view->creativeView()->frame());

    // The creative fills the banner: no corner is left black.
    const CGBitmap picture = LayerSnapshot::bitmapOfLayer(*view->layer(), 1);
    for (const auto& [x, y] : {std::pair{2, 2}, {297, 2}, {2, 247}, {297, 247}}) {
        EXPECT_NE(0xff000000u, picture.pixelAt(x, y)) << x << "," << y;
    }
    keepPicture(*view, "ad-medium-rectangle.png");
}
