/*
 * Drives the launch screen on a simulated clock and checks what it shows and where it routes.
 * AppLaunchTest's launch() or launchAndLoad() starts the app, advance() moves time by a set
 * amount, and runUntil() turns the loop until a condition holds. Together these cover the splash
 * frames, the still logo and its pulse, the hand-over to the sign-in flow or the home screen, the
 * try-again view, and held deep links. The order of "data ready" and "frames ended" decides each
 * path, so each test fixes that order before it checks anything. The fixture's helpers read the
 * launch screen's presented controller and the app delegate's dashboard controller.
 */
#include "app/Controllers/Splash/QVLaunchViewController.h"

#include <gmock/gmock.h>

#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Controllers/Dashboard/QVDashboardViewController.h"
#include "app/Controllers/Prelogin/QVPreloginBackgroundViewController.h"
#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Controllers/Prelogin/QVPreloginOnboardingViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVHeaderView.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/app/SupportingFiles/AppLaunchTest.h"

namespace {

using namespace lumora::test;

class QVLaunchViewControllerTest : public AppLaunchTest {
  protected:
    // The controller the launch screen has presented, or null while it has not routed yet.
    std::shared_ptr<UIViewController> presented() const {
        return launchScreen()->presentedViewController();
    }
    // Counts as the sign-in flow only when the presented controller casts to the prelogin
    // navigation controller.
    bool showsSignIn() const {
        return std::dynamic_pointer_cast<QVPreloginNavigationController>(presented()) != nullptr;
    }
    // The home screen is showing once the app delegate holds a dashboard controller.
    bool showsDashboard() const { return delegate->dashboardViewController() != nullptr; }
    // The glide ended where the home screen's header draws the logo it hands over to.
    void expectAtHeaderLogo(const CGRect& glideEnd) const {
        // The header is held weakly, so it is locked first; a header that has already gone fails
        // the check instead of crashing.
        const auto header = delegate->dashboardViewController()->headerView.lock();
        ASSERT_TRUE(header);
        const auto logo = ViewFinder(std::shared_ptr<UIView>(header))
                              .viewWithAccessibilityIdentifier("logoImageView");
        ASSERT_TRUE(logo);
        // Converts the header logo's bounds into the launch view's coordinates so they can be
        // compared with the logo frame at the end of the glide; each edge may be off by one point.
        const CGRect drawn =
            launchScreen()->view()->convertRectFromView(logo->bounds(), logo.get());
        EXPECT_NEAR(glideEnd.origin.x, drawn.origin.x, 1);
        EXPECT_NEAR(glideEnd.origin.y, drawn.origin.y, 1);
        EXPECT_NEAR(glideEnd.size.width, drawn.size.width, 1);
        EXPECT_NEAR(glideEnd.size.height, drawn.size.height, 1);
    }
    // Counts as running only if the pulse has started and is not hidden, because a started but
    // hidden pulse is what the screen shows after loading fails.
    bool pulseRuns() const {
        const auto& pulse = launchScreen()->loadingPulseView;
        return pulse->hasStarted && !pulse->isHidden();
    }
};

// The frames fade in over 0.15 s and then play once for 0.75 s, so the still logo replaces them at
// 0.9 s after launch.
TEST_F(QVLaunchViewControllerTest, TheSplashPlaysItsFramesThenTheStillLogo) {
    launch();
    const auto screen = launchScreen();
    EXPECT_EQ(screen->logoAnimationImageView->animationImages.size(), 23u);
    EXPECT_DOUBLE_EQ(screen->logoAnimationImageView->animationDuration, 0.75);
    EXPECT_EQ(screen->logoAnimationImageView->animationRepeatCount, 1);
    EXPECT_TRUE(screen->canRestartAnimation());
    // These are the starting values before any timed step has run.
    EXPECT_EQ(screen->circleViewTopConstraint->constant(), 667);
    EXPECT_TRUE(screen->logoImageView->isHidden());
    EXPECT_EQ(screen->logoAnimationImageView->alpha(), 0);

    advance(0.15);
    EXPECT_EQ(screen->logoAnimationImageView->alpha(), 1);
    EXPECT_TRUE(screen->logoAnimationImageView->isAnimating());
    EXPECT_FALSE(screen->initialAnimationComplete());

    advance(0.75);
    EXPECT_TRUE(screen->initialAnimationComplete());
    EXPECT_TRUE(screen->logoAnimationImageView->isHidden());
    EXPECT_FALSE(screen->logoImageView->isHidden());
    // The data isn't in yet: the pulse runs.
    EXPECT_TRUE(pulseRuns());
}

// The restart cancels the steps already scheduled, so the first run's still logo must not appear
// at 0.9 s after launch.
TEST_F(QVLaunchViewControllerTest, BecomingActiveMidSplashRestartsItAndDropsTheEarlierSteps) {
    launch();
    const auto screen = launchScreen();
    advance(0.5);  // the frames are playing; the still logo is due at 0.9
    auto& application = UIApplication::sharedApplication();
    application.resignActive();
    application.becomeActive();
    // An alpha back at 0 shows the fade-in has started over.
    EXPECT_EQ(screen->logoAnimationImageView->alpha(), 0);

    // The first run's still logo would have come now.
    advance(0.45);
    // 0.95 s after launch but only 0.45 s into the restarted run, so no step from either run is
    // due yet.
    EXPECT_FALSE(screen->initialAnimationComplete());
    EXPECT_TRUE(screen->logoImageView->isHidden());

    advance(0.45);  // 0.9 s into the restarted run
    EXPECT_TRUE(screen->initialAnimationComplete());
}

// The data is already loaded when the frames end, so the screen routes at the moment the still
// logo appears, and the pulse never starts.
TEST_F(QVLaunchViewControllerTest, DataReadyBeforeTheFramesEndRoutesWhenTheStillLogoShows) {
    launchAndLoad();
    EXPECT_FALSE(showsSignIn());
    advance(kFramesEnd);
    // advance(0) runs the turn on which the presentation is made.
    advance(0);
    ASSERT_TRUE(showsSignIn());
    const auto flow = std::dynamic_pointer_cast<QVPreloginNavigationController>(presented());
    // Presenting over the current context keeps the launch screen under the sign-in flow.
    EXPECT_EQ(flow->modalPresentationStyle, UIModalPresentationStyle::OverCurrentContext);
    EXPECT_EQ(flow->preloginPresentingViewController(), launchScreen());
    const auto card =
        std::dynamic_pointer_cast<QVPreloginContainerViewController>(flow->topViewController());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->animateOnDisplay());
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPreloginOnboardingViewController>(
        card->contentViewController()));
    // The data was in before the frames ended, so the pulse was never needed.
    EXPECT_FALSE(launchScreen()->loadingPulseView->hasStarted);

    // Once presented, becoming active no longer restarts the splash.
    auto& application = UIApplication::sharedApplication();
    // A restart would hide the still logo again, as the mid-splash test shows, so a visible logo
    // here means no restart took place.
    application.resignActive();
    application.becomeActive();
    EXPECT_FALSE(launchScreen()->logoImageView->isHidden());
}

// Data still loading when the frames end: the still logo pulses until the data arrives, and the
// screen routes only then.
TEST_F(QVLaunchViewControllerTest, FramesEndingBeforeTheDataPulseUntilItArrives) {
    launch();
    advance(kFramesEnd);
    EXPECT_TRUE(pulseRuns());
    EXPECT_FALSE(showsSignIn());
    runUntil([this] { return showsSignIn(); });
}

// On a pad the sign-in flow's background controller is what gets presented, again over the current
// context.
TEST_F(QVLaunchViewControllerTest, OnAPadTheSignInFlowSitsOnItsBackground) {
    DeviceProfileScope pad(tablet());
    launchAndLoad();
    advance(kFramesEnd);
    advance(0);
    const auto background =
        std::dynamic_pointer_cast<QVPreloginBackgroundViewController>(presented());
    ASSERT_TRUE(background);
    EXPECT_EQ(background->modalPresentationStyle, UIModalPresentationStyle::OverCurrentContext);
}

// For a signed-in user, the frames' end starts the logo's glide instead of a presentation. The
// frame read at that point is taken as the glide's end, and after kLogoMove the home screen's
// header logo must match it.
TEST_F(QVLaunchViewControllerTest, ASignedInUserSeesTheLogoGlideToTheHeaderThenTheHomeScreen) {
    signInBeforeLaunch();
    launchAndLoad();
    EXPECT_TRUE(QVSessionState::sharedState()->currentUserProfile);
    advance(kFramesEnd);
    EXPECT_FALSE(showsDashboard());
    const auto screen = launchScreen();
    const CGRect glideEnd = screen->logoImageView->frame();
    // The data arrived before the frames ended, so no pulse is shown during the glide.
    EXPECT_TRUE(screen->loadingPulseView->isHidden());

    advance(kLogoMove);
    advance(0);
    ASSERT_TRUE(showsDashboard());
    EXPECT_TRUE(screen->animationComplete());
    EXPECT_TRUE(delegate->dashboardViewController()->animateOnDisplay());
    EXPECT_EQ(presented()->modalPresentationStyle, UIModalPresentationStyle::OverCurrentContext);
    expectAtHeaderLogo(glideEnd);
}

// Same glide on a small phone, where the header logo is smaller; the end frame must still match
// it.
TEST_F(QVLaunchViewControllerTest, OnASmallPhoneTheLogoGlidesToTheSmallerHeaderLogo) {
    DeviceProfileScope phone(smallPhone());
    signInBeforeLaunch();
    launchAndLoad();
    advance(kFramesEnd);
    const CGRect glideEnd = launchScreen()->logoImageView->frame();
    advance(kLogoMove);
    advance(0);
    ASSERT_TRUE(showsDashboard());
    expectAtHeaderLogo(glideEnd);
}

// A revoked session makes the first screen report itself unauthorised. It is then replaced by a
// new launch screen that does not reload app params, and the user ends up signed out in the
// sign-in flow.
TEST_F(QVLaunchViewControllerTest, ARevokedSessionEndsInTheSignInFlow) {
    const auto uid = signInBeforeLaunch();
    server->identity().revokeSessions(uid);
    launch();
    const auto first = launchScreen();
    runUntil([&] { return first->userIsUnauthorised(); });
    EXPECT_NE(launchScreen(), first);
    EXPECT_FALSE(QVSessionState::sharedState()->isLoggedIn());
    EXPECT_FALSE(launchScreen()->loadAppParams());

    advance(kFramesEnd);
    advance(0);
    EXPECT_TRUE(showsSignIn());
}

// The failure is known before the frames end, but the try-again view waits for the frames to
// finish. A tap with the server answering normally again hides the view, restarts the pulse and
// loads once more, until the sign-in flow comes.
TEST_F(QVLaunchViewControllerTest, AFailedLoadShowsTryAgainAndATapRetries) {
    server->overrideResponse("app-params/iphone", {500, R"({"error": "down"})"});
    launch();
    runUntil([this] { return launchScreen()->dataLoadingFailed(); });
    const auto screen = launchScreen();
    EXPECT_TRUE(screen->tryAgainView->isHidden());
    advance(kFramesEnd);
    EXPECT_FALSE(screen->tryAgainView->isHidden());
    EXPECT_TRUE(screen->loadingPulseView->isHidden());
    EXPECT_EQ(visibleTextOf(*screen->tryAgainLabel),
              "Something went wrong loading this page. Tap to try again.");
    EXPECT_FALSE(showsSignIn());

    server->clearOverrides();
    ASSERT_EQ(Finger::tapView(*screen->tryAgainView), TapOutcome::Delivered);
    EXPECT_TRUE(screen->tryAgainView->isHidden());
    EXPECT_TRUE(pulseRuns());
    runUntil([this] { return showsSignIn(); });
}

// The profile call answers with HTTP 200 but carries an error body, and the screen treats that as
// a failed profile. The tap reloads the profile only: the app-params request count stays the same,
// and the signed-in path still ends on the home screen.
TEST_F(QVLaunchViewControllerTest, AFailedProfileShowsTryAgainAndTheTapReloadsOnlyTheProfile) {
    signInBeforeLaunch();
    const std::string profilePath = "/identity/accounts.getAccountInfo";
    server->overrideResponse(
        profilePath,
        {200,
         R"({"errorCode": 500001, "statusCode": 500, "errorMessage": "General Server Error"})"});
    launch();
    runUntil([this] { return launchScreen()->profileLoadingFailed(); });
    const auto screen = launchScreen();
    advance(kFramesEnd);
    // Failed while the frames played: the end of the frames shows the retry.
    EXPECT_FALSE(screen->tryAgainView->isHidden());

    server->clearOverrides();
    const int appParamsFetches = server->requestCount("app-params/iphone");
    Finger::tapView(*screen->tryAgainView);
    runUntil([&] { return screen->dataLoadingComplete(); });
    EXPECT_EQ(server->requestCount("app-params/iphone"), appParamsFetches);
    advance(kLogoMove);
    advance(0);
    EXPECT_TRUE(showsDashboard());
}

// navigateToPrelogin replaces the launch screen with one that does not load app params. Even with
// app params failing, it goes to sign-in once the frames end.
TEST_F(QVLaunchViewControllerTest, TheLogoutScreenGoesToSignInWithoutWaitingForData) {
    launchAndLoad();
    server->overrideResponse("app-params/iphone", {500, "{}"});
    delegate->navigateToPrelogin();
    const auto screen = launchScreen();
    EXPECT_FALSE(screen->loadAppParams());
    advance(0);
    runUntil([&] { return screen->dataLoadingFailed(); });
    advance(kFramesEnd);
    advance(0);
    EXPECT_TRUE(showsSignIn());
}

// An empty deep link is neither accepted nor held. A show link is held as pending, and while the
// sign-in flow is up a newer link replaces the held one.
TEST_F(QVLaunchViewControllerTest, DeepLinksWaitForTheHomeScreen) {
    launch();
    const auto screen = launchScreen();
    auto unknown = std::make_shared<QVDeepLink>();
    screen->handleDeepLink(unknown);
    EXPECT_FALSE(screen->pendingDeepLinkRequest());
    EXPECT_FALSE(screen->canHandleDeepLink(unknown));

    const auto link = QVDeepLink::deepLinkFromUrl(
        *NSURL::URLWithString("https://www.vela.example/shows/drama/night-ward"));
    EXPECT_TRUE(screen->canHandleDeepLink(link));
    screen->handleDeepLink(link);
    EXPECT_EQ(screen->pendingDeepLinkRequest(), link);

    // Signed out, it waits through the sign-in flow.
    runUntil([&] { return screen->dataLoadingComplete(); });
    advance(kFramesEnd);
    advance(0);
    ASSERT_TRUE(showsSignIn());
    const auto another = QVDeepLink::deepLinkFromUrl(
        *NSURL::URLWithString("https://www.vela.example/shows/drama/harbour-lights"));
    screen->handleDeepLink(another);
    EXPECT_EQ(screen->pendingDeepLinkRequest(), another);
}

// On the small screen the header marker uses the smaller size, starts invisible, and is indented
// like the dashboard titles.
TEST_F(QVLaunchViewControllerTest, OnTheSmallScreenTheHeaderMarkerIsSmaller) {
    DeviceProfileScope small(smallPhone());
    launch();
    const auto screen = launchScreen();
    EXPECT_EQ(screen->blueLogoWidthConstraint->constant(), 152);
    EXPECT_EQ(screen->blueLogoHeightConstraint->constant(), 30);
    EXPECT_EQ(screen->blueLogoImageView->alpha(), 0);
    EXPECT_EQ(screen->blueLogoImageViewLeadingConstraint->constant(),
              QVStyleHelper::dashboardTitlesIndent());
}

}  // namespace
