/*
 * Tests loading images into a UIImageView from a local development server that renders images at
 * the width and height given in the query. Each test starts a fresh server and trusts its
 * certificate. It also clears the shared image cache, so every load begins cold unless the test
 * warms the cache itself. Outcome records what the success and failure handlers received.
 * waitFor() and drain() turn the main run loop until a handler has run or until no transfer is
 * left. The tests cover decoding, memory hits, reused views, cancellation and failures.
 */
#include "platform/net/images/UIImageView+ImageLoading.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NSURLError.h"
#include "platform/net/images/ImageCache.h"
#include "services/devserver/DevServer.h"
#include "services/devserver/ImageRoutes.h"
#include "tests/support/PromiseTesting.h"

namespace {

using namespace lumora::devserver;

using namespace lumora::test;

// What the handlers of one request saw.
struct Outcome {
    // Counts rather than flags, so a test can check that a handler ran exactly once.
    int successes = 0;
    int failures = 0;
    // Empty when the image came from memory or when no response arrived at all.
    std::optional<HTTPResponse> response;
    std::shared_ptr<UIImage> image;
    std::optional<NSError> error;

    bool settled() const { return successes + failures > 0; }
};

}  // namespace

class UIImageViewImageLoadingTest : public testing::Test {
  protected:
    void SetUp() override {
        server = DevServer::start();
        HTTPClient::shared().setTrustedCertificatesPEM(server->certificatePEM());
        HTTPClient::shared().setTimeoutInterval(10);
        ImageCache::shared().removeAllImages();
    }

    void TearDown() override {
        // The shared client is reset before the server goes, and the run loop is reset so turns
        // left by this test cannot run in the next one.
        HTTPClient::resetShared();
        RunLoop::main().reset();
        ImageCache::shared().removeAllImages();
        server.reset();
    }

    // The size is part of the query, so each size is a separate URL and a separate cache key.
    NSURL url(const std::string& path, int width, int height) const {
        return *NSURL::URLWithString("https://127.0.0.1:" + std::to_string(server->port()) + path +
                                     "?w=" + std::to_string(width) +
                                     "&h=" + std::to_string(height));
    }

    // Loads into `view`, recording what the handlers get into `outcome`.
    static void load(UIImageView& view, const NSURL& url, Outcome& outcome,
                     std::shared_ptr<UIImage> placeholder = nullptr) {
        // The handlers capture outcome by reference, so it must outlive the load until the test
        // has settled or drained it.
        setImageWithURLRequest(
            view, HTTPRequest(url), std::move(placeholder),
            [&outcome](const HTTPRequest&, const std::optional<HTTPResponse>& response,
                       const std::shared_ptr<UIImage>& image) {
                ++outcome.successes;
                outcome.response = response;
                outcome.image = image;
            },
            [&outcome](const HTTPRequest&, const std::optional<HTTPResponse>& response,
                       const NSError& error) {
                ++outcome.failures;
                outcome.response = response;
                outcome.error = error;
            });
    }

    static void waitFor(const Outcome& outcome) {
        // Fails the test if neither handler runs within ten seconds of run-loop time.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome.settled(); }, 10));
    }

    // Until no transfer is left, and the turns their endings posted have run.
    static void drain() {
        ASSERT_TRUE(RunLoop::main().runUntil(
            [] { return HTTPClient::shared().activeTaskCount() == 0; }, 10));
        // A few extra turns let the completions posted by finished transfers run before the test
        // checks their effects.
        for (int turn = 0; turn < 5; ++turn) {
            RunLoop::main().runOnce();
        }
    }

    std::unique_ptr<DevServer> server;
};

TEST_F(UIImageViewImageLoadingTest, PNGAndJPEGImagesArriveDecodedAtTheAskedSize) {
    struct Case {
        const char* path;
        int width;
        int height;
        bool opaque;
    };
    // The JPEG tile is expected to be fully opaque and the PNG logo to have transparent pixels.
    for (const Case c : {Case{"/images/shows/night-ward/tile.jpg", 48, 27, true},
                         Case{"/images/channels/vela-docs/logo.png", 120, 40, false}}) {
        auto view = std::make_shared<UIImageView>();
        Outcome outcome;
        load(*view, url(c.path, c.width, c.height), outcome);
        waitFor(outcome);

        ASSERT_EQ(1, outcome.successes) << c.path;
        ASSERT_TRUE(outcome.response) << c.path;
        EXPECT_EQ(200, outcome.response->statusCode);
        ASSERT_NE(nullptr, outcome.image);
        EXPECT_EQ(c.width, outcome.image->pixelWidth()) << c.path;
        EXPECT_EQ(c.height, outcome.image->pixelHeight()) << c.path;
        EXPECT_EQ(UIScreen::mainScreen()->scale(), outcome.image->scale());
        const auto& pixels = outcome.image->bitmap()->pixels;
        const bool allOpaque = std::all_of(pixels.begin(), pixels.end(),
                                           [](auto pixel) { return pixel >> 24 == 0xFF; });
        EXPECT_EQ(c.opaque, allOpaque) << c.path;
        // A poster is drawn, not blank: more than one colour.
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels[0]),
                  static_cast<long>(pixels.size()));
        // The success handler decides what the view shows.
        EXPECT_EQ(nullptr, view->image());
    }
}

TEST_F(UIImageViewImageLoadingTest, TheSecondLoadIsAnsweredFromMemoryAtOnceWithoutARequest) {
    const auto poster = url("/images/shows/night-ward/tile.jpg", 64, 36);
    auto first = std::make_shared<UIImageView>();
    setImageWithURL(*first, poster);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return first->image() != nullptr; }, 10));
    // Taken after the first load so the second load can be shown to add no request and no render.
    const int requests = server->requestCount("/images/shows/night-ward/tile.jpg");
    const int renders = server->images().renderCount();
    EXPECT_EQ(1, requests);

    auto second = std::make_shared<UIImageView>();
    Outcome outcome;
    load(*second, poster, outcome);
    // Handled before the call returns, with no response.
    ASSERT_EQ(1, outcome.successes);
    EXPECT_FALSE(outcome.response);
    EXPECT_EQ(first->image(), outcome.image);
    drain();
    EXPECT_EQ(requests, server->requestCount("/images/shows/night-ward/tile.jpg"));
    EXPECT_EQ(renders, server->images().renderCount());
    EXPECT_EQ(0, HTTPClient::shared().activeTaskCount());
}

TEST_F(UIImageViewImageLoadingTest, AReusedViewNeverShowsTheImageItAskedForBefore) {
    // The second image is in memory already, so it lands at once while the first is on its way.
    const auto late = url("/images/shows/harbour-lights/dashboard-hero.jpg", 1242, 400);
    const auto current = url("/images/shows/night-ward/tile.jpg", 48, 27);
    auto warm = std::make_shared<UIImageView>();
    setImageWithURL(*warm, current);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return warm->image() != nullptr; }, 10));

    auto cell = std::make_shared<UIImageView>();
    setImageWithURL(*cell, late);
    // The slow image is still in flight when the view is pointed at the cached one.
    ASSERT_EQ(1u, HTTPClient::shared().activeTaskCount());
    setImageWithURL(*cell, current);
    // The cached image is shown synchronously, and after the drain it is still shown, so the
    // earlier transfer's result never replaced it.
    EXPECT_EQ(warm->image(), cell->image());
    drain();
    EXPECT_EQ(warm->image(), cell->image());
    // The large image is expected to be absent from the cache after the drain.
    EXPECT_EQ(nullptr, ImageCache::shared().cachedImage(late.absoluteString()));
}

TEST_F(UIImageViewImageLoadingTest, CancelledRequestsRunNoHandlerAndLeaveThePlaceholder) {
    const auto placeholder = UIImage::imageWithBitmap(CGBitmap(1, 1), 1);
    auto cancelled = std::make_shared<UIImageView>();
    Outcome cancelledOutcome;
    load(*cancelled, url("/images/shows/night-ward/tile.jpg", 30, 20), cancelledOutcome,
         placeholder);
    // The placeholder shows at once.
    EXPECT_EQ(placeholder, cancelled->image());
    // Cancelled before any run-loop turn, so the response has no chance to be handled first.
    cancelImageRequest(*cancelled);

    auto gone = std::make_shared<UIImageView>();
    Outcome goneOutcome;
    load(*gone, url("/images/shows/cold-ledger/tile.jpg", 30, 20), goneOutcome);
    // Destroying the view while its image is loading must also keep both handlers from running.
    gone.reset();

    drain();
    EXPECT_FALSE(cancelledOutcome.settled());
    EXPECT_FALSE(goneOutcome.settled());
    EXPECT_EQ(placeholder, cancelled->image());
}

TEST_F(UIImageViewImageLoadingTest, AMissingImageOrOneThatCannotBeDecodedFailsCleanly) {
    const std::string missing = "/images/shows/no-such-show/tile.jpg";
    const std::string damaged = "/images/shows/flatmates/tile.jpg";
    const std::string text = "/images/shows/kitchen-duel/tile.jpg";
    const std::string headerOnly = "/images/channels/vela-one/logo.png";
    // The start of a real JPEG, cut short.
    const auto whole = HTTPClient::shared().send(HTTPRequest(url(damaged, 64, 36)));
    settle(whole);
    ASSERT_TRUE(whole.isFulfilled());
    const std::string& jpeg = whole.value()->body;
    // Serves the first half of the real JPEG under this path.
    server->overrideResponse(damaged, {200, jpeg.substr(0, jpeg.size() / 2), "image/jpeg"});
    server->overrideResponse(text, {200, "<html>not an image</html>", "image/jpeg"});
    server->overrideResponse(headerOnly,
                             {200, std::string("\x89PNG\r\n\x1a\n", 8) + "garbage", "image/png"});

    struct Case {
        std::string path;
        long code;
        std::optional<long> status;
    };
    // A 404 fails as a bad server response with the 404 status kept, while a 200 whose body cannot
    // be decoded fails as undecodable content.
    for (const Case& c : {Case{missing, NSURLErrorBadServerResponse, 404},
                          Case{damaged, NSURLErrorCannotDecodeContentData, 200},
                          Case{text, NSURLErrorCannotDecodeContentData, 200},
                          Case{headerOnly, NSURLErrorCannotDecodeContentData, 200}}) {
        const auto placeholder = UIImage::imageWithBitmap(CGBitmap(1, 1), 1);
        auto view = std::make_shared<UIImageView>();
        Outcome outcome;
        load(*view, url(c.path, 64, 36), outcome, placeholder);
        waitFor(outcome);

        EXPECT_EQ(1, outcome.failures) << c.path;
        ASSERT_TRUE(outcome.error) << c.path;
        EXPECT_EQ(NSURLErrorDomain, outcome.error->domain);
        EXPECT_EQ(c.code, outcome.error->code) << c.path;
        ASSERT_TRUE(outcome.response) << c.path;
        EXPECT_EQ(c.status, outcome.response->statusCode) << c.path;
        // On failure the placeholder stays shown, and nothing is cached under the URL.
        EXPECT_EQ(placeholder, view->image()) << c.path;
        EXPECT_EQ(nullptr, ImageCache::shared().cachedImage(url(c.path, 64, 36).absoluteString()));
    }
}

TEST_F(UIImageViewImageLoadingTest, ANetworkFailureReachesTheFailureHandlerWithoutAResponse) {
    // Built before the server is destroyed, because url() reads the server's port.
    const auto poster = url("/images/shows/night-ward/tile.jpg", 30, 20);
    server.reset();
    auto view = std::make_shared<UIImageView>();
    Outcome outcome;
    load(*view, poster, outcome);
    waitFor(outcome);
    EXPECT_EQ(1, outcome.failures);
    EXPECT_FALSE(outcome.response);
    ASSERT_TRUE(outcome.error);
    // With nothing listening, the connection is refused, so the failure handler gets no response
    // and a cannot-connect error.
    EXPECT_EQ(NSURLErrorCannotConnectToHost, outcome.error->code);
}
