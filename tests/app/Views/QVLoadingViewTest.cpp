/*
 * Tests the loading overlay against loads the test settles by hand. Each start asks the load
 * closure for a promise whose resolver is kept in loads, in start order. fulfil and reject settle
 * one load, then run the main loop so its continuations execute. The tests follow the overlay from
 * idle through loading, success, error, tap to retry and the no-connection banner. They also check
 * that only the newest load's outcome counts, that a missing load goes straight to the error
 * state, and that a pending load keeps the overlay alive.
 */
#include <gmock/gmock.h>

#include <deque>

#include "app/Views/QVLoadingView.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/testing/Finger.h"
#include "shared/SessionManagers/QVBaseHTTPSessionManager.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

class QVLoadingViewTest : public UITest {
  protected:
    QVLoadingViewTest() {
        QVRegisterNibs();
        // The overlay sits in a visible key window for layout and taps; the destructor hides the
        // window again.
        window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window_->makeKeyAndVisible();
        overlay = make(true);
    }
    ~QVLoadingViewTest() override { window_->setHidden(true); }

    // An overlay whose every load is a promise the test settles through `loads`.
    std::shared_ptr<QVLoadingView> make(bool showOnFailure) {
        // 64 is the top spacing, checked as the overlay's y in ANewOverlayIsIdle.
        return QVLoadingView::initWithSuperview(*window_, 64, true, showOnFailure, [this] {
            auto [promise, resolver] = Promise<void>::pending();
            // loads is shared by every overlay made here, so a second overlay's first load takes
            // the next index.
            loads.push_back(resolver);
            return promise;
        });
    }

    // Settles the promise of load `index` and lets its continuations run.
    void fulfil(std::size_t index) {
        loads.at(index).fulfill();
        // advance(0) runs the queued continuations without moving the clock.
        advance(0);
    }
    void reject(std::size_t index, NSError error = NSError::errorWithDomain("LumoraTest", 1)) {
        loads.at(index).reject(std::move(error));
        advance(0);
    }
    static NSError notConnected() {
        return NSError::errorWithDomain(QVAppErrorDomain,
                                        static_cast<long>(QVContentErrorCode::NotConnected));
    }

    std::optional<std::string> message() const { return overlay->errorMessageLabel.lock()->text(); }
    bool pulsing() const {
        const auto pulse = overlay->loadingAnimationView.lock();
        // Checks the pulse itself, because a silent load keeps the overlay hidden while the pulse
        // still runs.
        return pulse->hasStarted && !pulse->isHidden();
    }
    bool iconShown() const { return !overlay->iconView.lock()->isHidden(); }
    std::shared_ptr<QVDismissableAlertView> banner() const {
        return overlay->noInternetAlertView.lock();
    }
    CGFloat pulseTop() const {
        return overlay->loadingAnimationViewTopConstraint.lock()->constant();
    }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<QVLoadingView> overlay;
    std::vector<Promise<void>::Resolver> loads;
};

TEST_F(QVLoadingViewTest, ANewOverlayIsIdle) {
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_EQ(message(), "");
    EXPECT_FALSE(overlay->retryGestureRecognizer->enabled);
    EXPECT_FALSE(overlay->dividerView.lock()->isHidden());
    EXPECT_TRUE(banner()->isHidden());
    EXPECT_FALSE(overlay->noConnectionMessageVisible());
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(pulsing());
    // Below the top spacing, across the whole width.
    window_->layoutIfNeeded();
    EXPECT_EQ(overlay->frame().origin.y, 64);
    EXPECT_EQ(overlay->frame().size.width, window_->bounds().size.width);
}

TEST_F(QVLoadingViewTest, ALoadShowsThePulseUntilThePromiseIsFulfilled) {
    overlay->startLoadingWithLoadAnimation(true, false);
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_TRUE(pulsing());
    // Without the updating text, the pulse keeps a top constant of 0.
    EXPECT_EQ(pulseTop(), 0);
    EXPECT_FALSE(overlay->retryGestureRecognizer->enabled);
    ASSERT_EQ(loads.size(), 1u);

    fulfil(0);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_FALSE(pulsing());
    EXPECT_FALSE(iconShown());
}

TEST_F(QVLoadingViewTest, TheUpdatingTextMovesThePulseUpToMakeRoom) {
    overlay->startLoadingWithLoadAnimation(true, true);
    EXPECT_EQ(message(), NSLocalizedString("QVMessaging.UpdatingStatus"));
    // The pulse moves up by its own height less 20; an 80-point pulse, for example, gets -60.
    EXPECT_EQ(pulseTop(), 20 - overlay->loadingAnimationView.lock()->frame().size.height);
    EXPECT_LT(pulseTop(), 0);
}

TEST_F(QVLoadingViewTest, AFulfilledSilentReloadStopsThePulseThoughNeverShown) {
    // false as the first argument keeps the overlay hidden, but the pulse still starts and must
    // stop on success.
    overlay->startLoadingWithLoadAnimation(false, false);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_TRUE(pulsing());
    fulfil(0);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_FALSE(pulsing());
}

TEST_F(QVLoadingViewTest, ARejectionShowsTheErrorAndATapRetriesWithTheUpdatingText) {
    overlay->startLoadingWithLoadAnimation(true, false);
    // A plain rejection shows the error without the banner, which only NotConnected brings.
    reject(0);
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(message(), NSLocalizedString("QVMessaging.ContentError"));
    EXPECT_TRUE(iconShown());
    EXPECT_NE(overlay->iconView.lock()->image(), nullptr);
    EXPECT_TRUE(overlay->retryGestureRecognizer->enabled);
    EXPECT_FALSE(pulsing());
    EXPECT_TRUE(banner()->isHidden());

    // The tap must reach the retry view and start a new load, index 1, with the updating text.
    EXPECT_EQ(Finger::tapView(*overlay->retryTappableView), TapOutcome::Delivered);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(message(), NSLocalizedString("QVMessaging.UpdatingStatus"));
    EXPECT_FALSE(iconShown());
    EXPECT_TRUE(pulsing());
    EXPECT_FALSE(overlay->retryGestureRecognizer->enabled);
    // Nothing retries on its own.
    advance(60);
    EXPECT_EQ(loads.size(), 2u);
}

TEST_F(QVLoadingViewTest, ALostConnectionAlsoSlidesTheBannerInUntilTappedOrTheNextLoad) {
    overlay->startLoadingWithLoadAnimation(true, false);
    reject(0, notConnected());
    EXPECT_TRUE(overlay->noConnectionMessageVisible());
    EXPECT_FALSE(banner()->isHidden());
    EXPECT_EQ(banner()->alertTitle.lock()->text(),
              NSLocalizedString("QVMessaging.TopBar.NoConnection"));
    EXPECT_EQ(message(), NSLocalizedString("QVMessaging.ContentError"));
    // Lets the banner finish appearing before it is tapped.
    advance(2);

    // A tap on the banner slides it away; the error stays.
    EXPECT_EQ(Finger::tapView(*banner()->containerView.lock()), TapOutcome::Delivered);
    EXPECT_FALSE(banner()->isHidden());
    // The banner stays visible through its 0.3 s slide-out and hides when the slide ends.
    advance(0.3);
    EXPECT_TRUE(banner()->isHidden());
    EXPECT_EQ(message(), NSLocalizedString("QVMessaging.ContentError"));

    reject(0);
    // Shows the banner again directly, so the retry below has one to hide.
    overlay->setNoConnectionMessageVisible(true);
    advance(2);
    // The retry hides the banner at once.
    Finger::tapView(*overlay->retryTappableView);
    EXPECT_TRUE(banner()->isHidden());
    EXPECT_FALSE(overlay->noConnectionMessageVisible());
}

TEST_F(QVLoadingViewTest, AFailedSilentReloadShowsTheErrorOnlyWhenAskedTo) {
    overlay->startLoadingWithLoadAnimation(false, false);
    reject(0);
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_TRUE(overlay->retryGestureRecognizer->enabled);

    // With showOnFailure false, the failed load leaves this overlay hidden, though its retry
    // gesture is still enabled. Its load is index 1 because loads is shared.
    const auto quiet = make(false);
    quiet->startLoadingWithLoadAnimation(true, false);
    reject(1);
    EXPECT_TRUE(quiet->isHidden());
    EXPECT_TRUE(quiet->retryGestureRecognizer->enabled);
}

TEST_F(QVLoadingViewTest, AnOlderLoadSettlingAfterANewerOneStartedChangesNothing) {
    overlay->startLoadingWithLoadAnimation(true, false);
    // The second start supersedes the first, so load 0's rejection below must leave the silent
    // updating state untouched.
    overlay->startLoadingWithLoadAnimation(false, true);
    ASSERT_EQ(loads.size(), 2u);

    reject(0, notConnected());
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_TRUE(pulsing());
    EXPECT_EQ(message(), NSLocalizedString("QVMessaging.UpdatingStatus"));
    EXPECT_FALSE(overlay->retryGestureRecognizer->enabled);
    EXPECT_TRUE(banner()->isHidden());

    // A third start, index 2, makes load 1 stale too: fulfilling it keeps the overlay visible and
    // pulsing, and only load 2's rejection ends in the error.
    overlay->startLoadingWithLoadAnimation(true, false);
    fulfil(1);
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_TRUE(pulsing());

    reject(2);
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_FALSE(pulsing());
    EXPECT_EQ(message(), NSLocalizedString("QVMessaging.ContentError"));
}

TEST_F(QVLoadingViewTest, AMissingDataLoadEndsInTheErrorState) {
    const auto overlayWithoutLoad =
        QVLoadingView::initWithSuperview(*window_, 0, false, true, nullptr);
    overlayWithoutLoad->startLoadingWithLoadAnimation(true, true);
    EXPECT_FALSE(overlayWithoutLoad->isHidden());
    EXPECT_TRUE(overlayWithoutLoad->retryGestureRecognizer->enabled);
    EXPECT_EQ(overlayWithoutLoad->errorMessageLabel.lock()->text(),
              NSLocalizedString("QVMessaging.ContentError"));
    EXPECT_FALSE(overlayWithoutLoad->loadingAnimationView.lock()->hasStarted);
    EXPECT_TRUE(overlayWithoutLoad->dividerView.lock()->isHidden());
}

TEST_F(QVLoadingViewTest, TheOverlayLivesUntilItsLoadSettlesThenGoes) {
    overlay->startLoadingWithLoadAnimation(true, false);
    // The pending load keeps the overlay alive after it leaves its superview and loses the test's
    // reference; settling the load releases the last owner.
    const std::weak_ptr<QVLoadingView> weakOverlay = overlay;
    overlay->removeFromSuperview();
    overlay.reset();
    EXPECT_FALSE(weakOverlay.expired());
    loads.at(0).fulfill();
    advance(0);
    EXPECT_TRUE(weakOverlay.expired());
}

}  // namespace
