/*
 * Tests the placeholder image view against a local dev server over HTTPS, on the real run loop. A
 * missing URL leaves the default charcoal background and sends nothing, and a fetched image fades
 * in over the given background colour. An image already in the shared cache shows at once, without
 * a request or a fade. A newer load supersedes an older one still in flight, and a reload clears
 * the image, while a failed one keeps the background colour.
 */
#include <gtest/gtest.h>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/images/ImageCache.h"
#include "platform/ui/UIViewAnimation.h"
#include "services/devserver/DevServer.h"
#include "services/devserver/ImageRoutes.h"

namespace {

using namespace lumora::devserver;

// Loads from the devserver over HTTPS, on the real clock.
class QVPlaceHolderImageViewTest : public testing::Test {
  protected:
    void SetUp() override {
        server_ = DevServer::start();
        // The client must trust the server's own certificate to reach it, and a 10 s timeout
        // bounds each transfer.
        HTTPClient::shared().setTrustedCertificatesPEM(server_->certificatePEM());
        HTTPClient::shared().setTimeoutInterval(10);
        // The image cache is shared, so it is emptied both before and after each test; otherwise a
        // poster from one test would show at once in the next.
        ImageCache::shared().removeAllImages();
        UIViewAnimation::clearRecorded();
        view = std::make_shared<QVPlaceHolderImageView>(CGRectMake(0, 0, 160, 90));
    }
    void TearDown() override {
        // The view is released before the shared client and the main run loop are reset, and the
        // server is stopped last.
        view.reset();
        HTTPClient::resetShared();
        RunLoop::main().reset();
        ImageCache::shared().removeAllImages();
        UIViewAnimation::clearRecorded();
        server_.reset();
    }

    NSURL url(const std::string& pathAndQuery) const {
        return *NSURL::URLWithString("https://127.0.0.1:" + std::to_string(server_->port()) +
                                     pathAndQuery);
    }
    NSURL poster(int width, int height) const {
        return url("/images/shows/night-ward/tile.jpg?w=" + std::to_string(width) +
                   "&h=" + std::to_string(height));
    }
    int posterRequests() const {
        // Counts requests by path only, so the w and h queries of different sizes count together.
        return server_->requestCount("/images/shows/night-ward/tile.jpg");
    }

    // Until no transfer is left and the turns their endings posted have run.
    static void drain() {
        // Fails the test if transfers are still active after 10 s.
        ASSERT_TRUE(RunLoop::main().runUntil(
            [] { return HTTPClient::shared().activeTaskCount() == 0; }, 10));
        // Five extra turns run the completions that finished transfers posted to the main loop.
        for (int turn = 0; turn < 5; ++turn) {
            RunLoop::main().runOnce();
        }
    }

    std::shared_ptr<QVPlaceHolderImageView> view;

  private:
    std::unique_ptr<DevServer> server_;
};

TEST_F(QVPlaceHolderImageViewTest, NoURLShowsTheCharcoalAndNothingElse) {
    view->loadImageWithURL(std::nullopt);
    EXPECT_EQ(view->backgroundColor(), QVStyleHelper::loadingImageCharcoalColor());
    EXPECT_EQ(view->image(), nullptr);
    drain();
    EXPECT_EQ(posterRequests(), 0);
}

TEST_F(QVPlaceHolderImageViewTest, ANetworkImageFadesInOverItsPlaceholderColour) {
    // The clear placeholder colour becomes the background at once and stays after the image lands.
    view->loadImageWithURL(poster(64, 36), UIColor::clearColor());
    EXPECT_EQ(view->backgroundColor(), UIColor::clearColor());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return view->image() != nullptr; }, 10));

    EXPECT_EQ(view->contentMode, UIViewContentMode::ScaleToFill);
    EXPECT_EQ(view->alpha(), 1);
    ASSERT_EQ(UIViewAnimation::recorded().size(), 1u);
    EXPECT_EQ(UIViewAnimation::recorded().front().duration, 0.3);
    EXPECT_TRUE(UIViewAnimation::recorded().front().changed(*view));
    EXPECT_EQ(view->backgroundColor(), UIColor::clearColor());
}

TEST_F(QVPlaceHolderImageViewTest, ACachedImageShowsAtOnceWithoutAFade) {
    view->loadImageWithURL(poster(64, 36));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return view->image() != nullptr; }, 10));
    UIViewAnimation::clearRecorded();

    const auto reused = std::make_shared<QVPlaceHolderImageView>(CGRectMake(0, 0, 160, 90));
    // Same URL as the first view's load, so the image comes from the cache at once: the same
    // image, full alpha, no fade, and still one request on the server.
    reused->loadImageWithURL(poster(64, 36));
    EXPECT_EQ(reused->image(), view->image());
    EXPECT_EQ(reused->alpha(), 1);
    EXPECT_TRUE(UIViewAnimation::recorded().empty());
    EXPECT_EQ(posterRequests(), 1);
}

TEST_F(QVPlaceHolderImageViewTest, OnlyTheLastOfTwoQuickLoadsLands) {
    view->loadImageWithURL(poster(64, 36));
    // The second load starts before the first finishes. After drain, the image is the
    // 48-pixel-wide one and only one fade was recorded.
    view->loadImageWithURL(poster(48, 27));
    drain();
    ASSERT_NE(view->image(), nullptr);
    EXPECT_EQ(view->image()->pixelWidth(), 48);
    EXPECT_EQ(UIViewAnimation::recorded().size(), 1u);
}

TEST_F(QVPlaceHolderImageViewTest, AReloadClearsTheOldImageAndAFailureLeavesTheColour) {
    view->loadImageWithURL(poster(64, 36));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return view->image() != nullptr; }, 10));

    view->loadImageWithURL(url("/images/shows/no-such-show/tile.jpg?w=64&h=36"));
    // Starting a new load clears the previous image immediately, before any response arrives.
    EXPECT_EQ(view->image(), nullptr);
    drain();
    EXPECT_EQ(view->image(), nullptr);
    // With no colour passed, the background is the charcoal default, and the failed fetch leaves
    // it as it is.
    EXPECT_EQ(view->backgroundColor(), QVStyleHelper::loadingImageCharcoalColor());
}

}  // namespace
