/*
 * Tests for the app delegate, run through the AppLaunchTest fixture: a real launch against the dev
 * server, a manual clock that tests step with advance, and shared singletons that are checked
 * after each step. The tests cover the order in which services are set up, waiting for consent
 * before push registration, and deep links arriving by push, by web activity or in launch options.
 * They also cover the suggested and forced update alerts, logout replacing the launch screen,
 * routing of calls to action, and saving the store. Four helpers keep the tests short:
 * productEvents filters the recorded analytics events, showPush builds a link payload, openPush
 * delivers a push the way one the person tapped arrives, and shownShowPage finds a show page on
 * the home screen.
 */
#include "app/SupportingFiles/QVAppDelegate.h"

#include <gmock/gmock.h>

#include "app/Controllers/Base/QVAlertViewController.h"
#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Controllers/Dashboard/QVDashboardViewController.h"
#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Controllers/Search/QVSearchViewController.h"
#include "app/Controllers/Show/QVShowViewController.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/analytics/ProductAnalytics.h"
#include "platform/identity/IdentityService.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/store/NSManagedObjectContext.h"
#include "platform/ui/UINib.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/ViewFinder.h"
#include "services/devserver/Fixtures.h"
#include "shared/Helpers/QVDeepLink.h"
#include "shared/Models/QVCallToAction.h"
#include "tests/app/SupportingFiles/AppLaunchTest.h"

namespace {

using namespace lumora::test;
using testing::ElementsAre;

// Walks every event the shared ProductAnalytics has recorded and keeps, in recorded order, those
// whose "type" field equals `type`. An empty result means none matched, so tests can compare the
// size to count calls.
std::vector<nlohmann::json> productEvents(const std::string& type) {
    std::vector<nlohmann::json> events;
    for (const auto& event : ProductAnalytics::sharedInstance()->recorded()) {
        if (event["type"] == type) {
            events.push_back(event);
        }
    }
    return events;
}

// Wraps `link` as the "link" field of a push payload beside an aps alert. The link is passed
// through untouched, so tests can give it any shape, valid or not.
nlohmann::json showPush(const nlohmann::json& link) {
    return {{"aps", {{"alert", "New episode"}}}, {"link", link}};
}

class QVAppDelegateTest : public AppLaunchTest {
  protected:
    // True while the launch screen's loading pulse is visible;
    // AfterASignInTheFlowGivesWayToTheHomeScreen waits on it turning false.
    bool pulseShows() const { return !launchScreen()->loadingPulseView->isHidden(); }

    // A signed-in launch whose home screen is up.
    void launchToDashboard() {
        signInBeforeLaunch();
        launchAndLoad();
        // Runs the clock past the launch frames and the logo's move to the header; the zero step
        // after lets the work due at that moment run before the check.
        advance(kFramesEnd + kLogoMove);
        advance(0);
        // A failed ASSERT inside a void helper returns only from the helper, so callers carry on
        // with no home screen.
        ASSERT_TRUE(delegate->dashboardViewController());
    }

    // A push the person opened: it arrives as the app comes back from the background.
    static void openPush(const nlohmann::json& payload) {
        auto& application = UIApplication::sharedApplication();
        // Entering the background first means the notification arrives while the app is not
        // active, which is how an opened push differs from one received in the foreground.
        application.enterBackground();
        application.receiveRemoteNotification(payload);
    }

    // The show page the home screen presents, if any.
    std::shared_ptr<QVShowViewController> shownShowPage() const {
        // Null when there is no home screen, when it presents nothing, or when it presents
        // something other than a navigation stack.
        const auto dashboard = delegate->dashboardViewController();
        const auto stack = dashboard ? std::dynamic_pointer_cast<UINavigationController>(
                                           dashboard->presentedViewController())
                                     : nullptr;
        // Only the root of the presented stack is checked, so a show page pushed deeper is not
        // found.
        return stack ? std::dynamic_pointer_cast<QVShowViewController>(
                           stack->viewControllers().front())
                     : nullptr;
    }
};

TEST_F(QVAppDelegateTest, LaunchSetsUpEveryServiceAndPutsTheLaunchScreenInTheWindow) {
    // Consent is given before launch; PushRegistrationWaitsForTheUsersConsent shows that without
    // it there are no settings and no registration.
    QVUserDefaultsHelper::setNotificationsAreEnabled(true);
    launch();

    EXPECT_TRUE(UINib::nibExists("QVLaunchViewController"));
    EXPECT_TRUE(NetworkReachabilityManager::sharedManager().isMonitoring());
    EXPECT_TRUE(delegate->liveBroadcastController());
    EXPECT_TRUE(IdentityService::isInitialized());
    EXPECT_TRUE(EventPipeline::sharedPipeline()->isSetUp());
    EXPECT_FALSE(EventPipeline::sharedPipeline()->debugLogging());
    EXPECT_TRUE(ProductAnalytics::sharedInstance()->isSetUp());
    const auto& settings = UIApplication::sharedApplication().userNotificationSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->types, 7u);
    EXPECT_TRUE(UIApplication::sharedApplication().isRegisteredForRemoteNotifications());
    EXPECT_TRUE(QVPlayerCastController::sharedController());

    ASSERT_TRUE(delegate->window());
    EXPECT_EQ(delegate->window()->windowLevel, QVWindowHelper::normalLevel);
    EXPECT_EQ(delegate->window()->backgroundColor(), UIColor::blackColor());
    ASSERT_TRUE(launchScreen());
    EXPECT_TRUE(launchScreen()->loadAppParams());
    // Launch itself marks the first launch complete, so a second launch would not be treated as a
    // first one.
    EXPECT_TRUE(QVUserDefaultsHelper::isFirstLaunchComplete());
}

// Signing in and clearing the first-launch flag makes start-up drop the session and post a logout.
// The observer records which services are ready at that moment, so the expected list pins identity
// after reachability and live broadcasts and before the rest.
TEST_F(QVAppDelegateTest, TheIdentityLibraryComesAfterTheNetworkAndBeforeAnalyticsPushAndWindow) {
    // The first launch's clearing of a left-over session shows how far start-up has got.
    signInBeforeLaunch();
    QVUserDefaultsHelper::setIsFirstLaunchComplete(false);
    QVUserDefaultsHelper::setNotificationsAreEnabled(true);
    std::vector<std::string> setUpAtLogout;
    auto observation = NSNotificationCenter::defaultCenter().observe(
        kQVSessionStateUserDidLogout, nullptr, [&](const NSNotification&) {
            // The delegate or its window may not exist yet at the time of the logout, hence the
            // null guards.
            const auto app = QVAppDelegate::sharedDelegate();
            const std::vector<std::pair<const char*, bool>> steps = {
                {"reachability", NetworkReachabilityManager::sharedManager().isMonitoring()},
                {"live broadcasts", app && app->liveBroadcastController()},
                {"identity", IdentityService::isInitialized()},
                {"event pipeline", EventPipeline::sharedPipeline()->isSetUp()},
                {"push", UIApplication::sharedApplication().userNotificationSettings().has_value()},
                {"window", app && app->window()},
                {"product analytics", ProductAnalytics::sharedInstance()->isSetUp()},
                {"cast", QVPlayerCastController::sharedController() != nullptr},
            };
            for (const auto& [step, done] : steps) {
                if (done) {
                    setUpAtLogout.push_back(step);
                }
            }
        });
    launch();
    // Exactly these three are up at that moment; any service moved ahead of the session clearing
    // would appear in the list and fail the test.
    EXPECT_EQ(setUpAtLogout,
              (std::vector<std::string>{"reachability", "live broadcasts", "identity"}));
    // The later services still finish setting up once the clearing is done.
    EXPECT_TRUE(EventPipeline::sharedPipeline()->isSetUp());
    EXPECT_TRUE(ProductAnalytics::sharedInstance()->isSetUp());
}

TEST_F(QVAppDelegateTest, PushRegistrationWaitsForTheUsersConsent) {
    launch();
    // With no consent given, launch leaves the notification settings empty and does not register.
    EXPECT_FALSE(UIApplication::sharedApplication().userNotificationSettings());
    EXPECT_FALSE(UIApplication::sharedApplication().isRegisteredForRemoteNotifications());
}

TEST_F(QVAppDelegateTest, TheDeviceTokenReplacesThePeopleProfilesTokens) {
    QVUserDefaultsHelper::setNotificationsAreEnabled(true);
    launch();
    advance(0);
    const auto removed = productEvents("peopleRemoveAllPushDeviceTokens");
    const auto added = productEvents("peopleAddPushDeviceToken");
    // One removal and one add after launch: the profile's tokens are cleared and replaced by the
    // single current one rather than added to.
    ASSERT_EQ(removed.size(), 1u);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["token"].get<std::string>().size(), 64u);
}

TEST_F(QVAppDelegateTest, FirstLaunchDropsALeftOverSessionWithoutReplacingTheScreen) {
    signInBeforeLaunch();
    QVUserDefaultsHelper::setIsFirstLaunchComplete(false);
    // Precondition: the session from before launch is live, so the logout afterwards comes from
    // launch itself.
    ASSERT_TRUE(QVSessionState::sharedState()->isLoggedIn());

    launch();
    const auto first = launchScreen();

    EXPECT_FALSE(QVSessionState::sharedState()->isLoggedIn());
    EXPECT_TRUE(QVUserDefaultsHelper::isFirstLaunchComplete());
    // The logout that the clearing posts came before anything observed it.
    EXPECT_EQ(launchScreen(), first);
    // The same screen still loads the app parameters, so the clearing did not cut the first launch
    // short.
    EXPECT_TRUE(first->loadAppParams());
}

TEST_F(QVAppDelegateTest, ALaterLaunchKeepsTheSession) {
    signInBeforeLaunch();
    launch();
    EXPECT_TRUE(QVSessionState::sharedState()->isLoggedIn());
}

TEST_F(QVAppDelegateTest, ALogoutPutsAFreshLaunchScreenInPlaceThatGoesToSignIn) {
    launchToDashboard();
    const auto first = launchScreen();
    // A sheet of the signed-in viewer's, and the app's update alert over it.
    auto& windows = *QVWindowHelper::sharedInstance();
    // Three windows follow: the main one, the sheet's and the update alert's.
    windows.addActionSheetViewController(std::make_shared<UIViewController>(), false);
    delegate->presentAppUpdateIsForced(false);
    ASSERT_EQ(windows.windows().size(), 3u);

    // Logging out must close the viewer's own windows while keeping the app's alert.
    await(QVAccountDataManager::logOut());
    advance(0);

    // The sheet is gone; the update alert is the app's and stays, on top.
    ASSERT_EQ(windows.windows().size(), 2u);
    EXPECT_EQ(windows.windows().back()->rootViewController(), delegate->updateController());
    EXPECT_EQ(windows.windows().front(), delegate->window());
    ASSERT_TRUE(launchScreen());
    EXPECT_NE(launchScreen(), first);
    // Unlike the first launch screen, the replacement does not fetch the app parameters again.
    EXPECT_FALSE(launchScreen()->loadAppParams());
    // After its frames end, the new launch screen presents the sign-in flow rather than the home
    // screen.
    advance(kFramesEnd);
    advance(0);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPreloginNavigationController>(
        launchScreen()->presentedViewController()));
}

TEST_F(QVAppDelegateTest, APushOpensItsShowOnlyWhenThePersonOpenedIt) {
    launchToDashboard();
    auto& application = UIApplication::sharedApplication();
    const auto dashboard = delegate->dashboardViewController();

    // Active: tracked, nothing opens.
    application.receiveRemoteNotification(showPush({{"type", "show"}, {"showId", "night-ward"}}));
    advance(0);
    // Counted once even though nothing opened.
    EXPECT_EQ(productEvents("pushNotification").size(), 1u);
    EXPECT_FALSE(shownShowPage());

    // Opened from the background: the app is inactive when told, and the show opens.
    application.enterBackground();
    application.receiveRemoteNotification(
        showPush({{"type", "video"}, {"showId", "night-ward"}, {"videoId", "nw-s01e02"}}));
    advance(0);
    // Two zero steps: by the second, the app is active again and the page has been presented.
    advance(0);
    EXPECT_EQ(application.applicationState(), UIApplicationState::Active);
    EXPECT_EQ(productEvents("pushNotification").size(), 2u);
    const auto page = shownShowPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->showId(), "night-ward");
    EXPECT_EQ(page->initialVideoId(), "nw-s01e02");
    // The page is presented over the existing home screen, which is not rebuilt.
    EXPECT_EQ(delegate->dashboardViewController(), dashboard);
}

TEST_F(QVAppDelegateTest, PushPayloadsThatAreNotLinksOpenNothing) {
    launch();
    const auto screen = launchScreen();
    // Each payload fails differently: no link, a link that is a string, a number for showId, an
    // array for videoId, a type no link has, a numeric type, and a payload that is not an object.
    const nlohmann::json payloads[] = {
        {{"aps", {{"alert", "hi"}}}},
        {{"link", "show/night-ward"}},
        {{"link", {{"type", "show"}, {"showId", 42}}}},
        {{"link", {{"type", "video"}, {"showId", "night-ward"}, {"videoId", {1, 2}}}}},
        {{"link", {{"type", "channel"}, {"showId", "night-ward"}}}},
        {{"link", {{"type", 3}}}},
        nlohmann::json::array(),
    };
    for (const auto& payload : payloads) {
        openPush(payload);
        // Printing the payload tells which case failed.
        EXPECT_FALSE(screen->pendingDeepLinkRequest()) << payload.dump();
    }
}

TEST_F(QVAppDelegateTest, APushVideoLinkWithoutItsVideoIsRefusedByTheLinksOwnRule) {
    launch();
    openPush({{"link", {{"type", "video"}, {"showId", "night-ward"}}}});
    // The link was made with an empty video id, which is not a valid link.
    EXPECT_FALSE(launchScreen()->pendingDeepLinkRequest());

    // A show link with the same id is accepted, so the refusal above came from the video link's
    // missing id.
    openPush({{"link", {{"type", "show"}, {"showId", "night-ward"}}}});
    ASSERT_TRUE(launchScreen()->pendingDeepLinkRequest());
    EXPECT_EQ(launchScreen()->pendingDeepLinkRequest()->linkType, QVDeepLinkType::Show);
    // The request carries only the show id, under the deep-link show id key.
    EXPECT_EQ(launchScreen()->pendingDeepLinkRequest()->userInfo,
              nlohmann::json({{kQVDeepLinkUserInfoShowIdKey, "night-ward"}}));
}

TEST_F(QVAppDelegateTest, AColdStartPushWaitsForTheHomeScreen) {
    signInBeforeLaunch();
    // A cold start delivers the push in the launch options rather than through
    // receiveRemoteNotification.
    launch({{"UIApplicationLaunchOptionsRemoteNotificationKey",
             showPush({{"type", "show"}, {"showId", "night-ward"}})}});
    // The link is held on the launch screen until a home screen exists to open it.
    ASSERT_TRUE(launchScreen()->pendingDeepLinkRequest());

    runUntil([this] { return launchScreen()->dataLoadingComplete(); });
    advance(kFramesEnd + kLogoMove);
    advance(0);
    ASSERT_TRUE(delegate->dashboardViewController());
    // The pending link is consumed once the home screen is up, and the page opens on the zero
    // steps that follow.
    EXPECT_FALSE(launchScreen()->pendingDeepLinkRequest());
    advance(0);
    advance(0);
    const auto page = shownShowPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->showId(), "night-ward");
}

TEST_F(QVAppDelegateTest, AColdStartVideoLinkPlaysOnceItsShowPageHasLoadedOnScreen) {
    signInBeforeLaunch();
    launch({{"UIApplicationLaunchOptionsRemoteNotificationKey",
             showPush({{"type", "video"}, {"showId", "night-ward"}, {"videoId", "nw-s01e02"}})}});
    runUntil([this] { return launchScreen()->dataLoadingComplete(); });
    advance(kFramesEnd + kLogoMove);
    advance(0);
    // Extra zero steps let the home screen present the show page from the pending link.
    advance(0);
    advance(0);
    const auto page = shownShowPage();
    ASSERT_TRUE(page);
    // The player waits for the page's own load.
    EXPECT_FALSE(page->presentedViewController());
    // The page's own load must finish before the player is presented.
    runUntil([&page] { return page->showPage() != nullptr; });
    const auto player =
        std::dynamic_pointer_cast<QVVideoPlayerViewController>(page->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->request()->video->videoId, "nw-s01e02");
    // Once the player has the video, the page no longer holds the id.
    EXPECT_FALSE(page->videoId());
}

TEST_F(QVAppDelegateTest, WebLinksOfTheSiteAreTakenOthersRefused) {
    launch();
    auto& application = UIApplication::sharedApplication();
    const auto showURL = NSURL::URLWithString("https://www.vela.example/shows/drama/night-ward");
    EXPECT_TRUE(
        delegate->continueUserActivity(application, {NSUserActivityTypeBrowsingWeb, showURL}));
    ASSERT_TRUE(launchScreen()->pendingDeepLinkRequest());
    EXPECT_EQ(launchScreen()->pendingDeepLinkRequest()->linkType, QVDeepLinkType::Show);

    // The same address under another activity type is refused.
    EXPECT_FALSE(delegate->continueUserActivity(application, {"com.example.handoff", showURL}));
    EXPECT_FALSE(
        delegate->continueUserActivity(application, {NSUserActivityTypeBrowsingWeb, std::nullopt}));
    // A site address that does not match a full show path is refused as well.
    EXPECT_FALSE(delegate->continueUserActivity(
        application,
        {NSUserActivityTypeBrowsingWeb, NSURL::URLWithString("https://www.vela.example/shows/x")}));
}

TEST_F(QVAppDelegateTest, AWebLinkAtLaunchIsReadFromTheLaunchOptions) {
    // The web URL sits two levels deep: the activity dictionary holds the activity, and the
    // activity holds webpageURL beside its type.
    launch({{"UIApplicationLaunchOptionsUserActivityDictionaryKey",
             {{"UIApplicationLaunchOptionsUserActivityKey",
               {{"webpageURL", "https://www.vela.example/shows/drama/night-ward"}}},
              {"UIApplicationLaunchOptionsUserActivityTypeKey", NSUserActivityTypeBrowsingWeb}}}});
    ASSERT_TRUE(launchScreen()->pendingDeepLinkRequest());
    EXPECT_EQ(launchScreen()->pendingDeepLinkRequest()->linkType, QVDeepLinkType::Show);
}

TEST_F(QVAppDelegateTest, AnOutOfDateBuildGetsTheSuggestedAlertWithTwoButtons) {
    // With the fixture's app parameters, build 105 counts as out of date but not below the
    // minimum.
    useBuildNumber("105");
    launchAndLoad();
    const auto alert = delegate->updateController();
    ASSERT_TRUE(alert);
    EXPECT_FALSE(delegate->isForcedAppUpdateRequired());
    EXPECT_EQ(alert->primaryButtonText, "Update");
    EXPECT_EQ(alert->secondaryButtonText, "Not now");
    EXPECT_THAT(alert->message, testing::HasSubstr("A new version"));

    // Becoming active again fetches again, but a suggestion comes only once a process.
    auto& application = UIApplication::sharedApplication();
    // Resigning and becoming active triggers another fetch of the parameters.
    application.resignActive();
    application.becomeActive();
    // Waits until every request is done, so any new alert would already be in place.
    runUntil([&] { return HTTPClient::shared().activeTaskCount() == 0; });
    advance(0);
    // Still the same alert: no second suggestion is made within one process.
    EXPECT_EQ(delegate->updateController(), alert);
}

TEST_F(QVAppDelegateTest, ABuildBelowTheMinimumGetsOnlyTheForcedAlertWhichComesBack) {
    // Build 90 falls below the minimum, so only the forced alert shows.
    useBuildNumber("90");
    launchAndLoad();
    const auto alert = delegate->updateController();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(delegate->isPresentingForcedAppUpdate());
    EXPECT_EQ(alert->primaryButtonText, "Update now");
    // With no secondary button, the alert cannot be dismissed.
    EXPECT_FALSE(alert->secondaryButtonText);

    // Its button opens the update page, and the alert stays on record: links stay blocked.
    alert->didClickPrimaryButton(nullptr);
    advance(0);
    const auto& opened = UIApplication::sharedApplication().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    // The button opens the update address from the app parameters.
    EXPECT_EQ(opened[0].absoluteString(), "https://apps.vela.example/lumora/iphone");
    EXPECT_TRUE(delegate->isPresentingForcedAppUpdate());

    // The next activation presents it again, in place of the first, which leaves at once.
    auto& application = UIApplication::sharedApplication();
    application.resignActive();
    application.becomeActive();
    // Waits for the new alert to replace the first.
    runUntil([&] { return delegate->updateController() != alert; });
    EXPECT_TRUE(delegate->isForcedAppUpdateRequired());
    // Two windows, the main one and a single alert, show that the first alert left.
    EXPECT_EQ(QVWindowHelper::sharedInstance()->windows().size(), 2u);
}

TEST_F(QVAppDelegateTest, TheUpdateButtonOpensOnlyALinkTheDeviceCanOpen) {
    useBuildNumber("90");
    auto params = lumora::devserver::Fixtures::read(lumora::devserver::Fixtures::defaultDirectory(),
                                                    "app-params.json", "127.0.0.1")["iphone"];
    // Replaces the update link with one whose scheme the device cannot open; every other parameter
    // comes from the fixture.
    params["updateUrl"] = "itms-apps://lumora/update";
    server->overrideResponse("app-params/iphone", {200, params.dump()});
    launchAndLoad();
    ASSERT_TRUE(delegate->updateController());
    delegate->updateController()->didClickPrimaryButton(nullptr);
    // The button does nothing rather than open an address the device cannot handle.
    EXPECT_TRUE(UIApplication::sharedApplication().openedURLs().empty());
}

TEST_F(QVAppDelegateTest, ADeepLinkWhileAForcedUpdateIsUpIsLost) {
    signInBeforeLaunch();
    useBuildNumber("90");
    launchAndLoad();
    advance(kFramesEnd + kLogoMove);
    advance(0);
    ASSERT_TRUE(delegate->isPresentingForcedAppUpdate());
    ASSERT_TRUE(delegate->dashboardViewController());

    openPush({{"link", {{"type", "show"}, {"showId", "night-ward"}}}});
    advance(0);
    advance(0);

    // While the forced alert is up, the link is neither queued nor shown.
    EXPECT_FALSE(launchScreen()->pendingDeepLinkRequest());
    EXPECT_FALSE(shownShowPage());
}

TEST_F(QVAppDelegateTest, RoutingToTheHomeScreenNeedsASignedInUser) {
    launchAndLoad();
    // Signed out, the launch screen presents the sign-in flow after its frames.
    advance(kFramesEnd);
    advance(0);
    const auto flow = launchScreen()->presentedViewController();
    ASSERT_TRUE(flow);

    // Refused without a signed-in user; the flow stays in place a full second later.
    delegate->navigateToDashboard();
    advance(1);
    EXPECT_EQ(launchScreen()->presentedViewController(), flow);
}

TEST_F(QVAppDelegateTest, AfterASignInTheFlowGivesWayToTheHomeScreen) {
    launchAndLoad();
    advance(kFramesEnd);
    advance(0);
    ASSERT_TRUE(launchScreen()->presentedViewController());

    // Registers the account on the dev server so that the login that follows succeeds.
    server->identity().addRegisteredAccount(
        kPassword, {{"email", kEmail}, {"firstName", "V"}, {"lastName", "V"}, {"birthYear", 1980}});
    await(QVAccountDataManager::loginWithEmail(kEmail, kPassword));
    delegate->navigateToDashboard();
    // Within 0.3 seconds the flow is dismissed and the pulse covers the profile load.
    advance(0.3);
    EXPECT_FALSE(launchScreen()->presentedViewController());
    EXPECT_TRUE(pulseShows());
    // The profile loads behind the pulse, then the logo moves to the header.
    runUntil([this] { return !pulseShows(); });
    advance(kLogoMove);
    advance(0);
    EXPECT_TRUE(delegate->dashboardViewController());
}

TEST_F(QVAppDelegateTest, ABrowseCallToActionOpensBrowsingOnTheHomeScreen) {
    auto action = std::make_shared<QVCallToAction>();
    action->action = QVCallToActionType::BrowseGenre;
    action->parameters = {{"genreSlug", "drama"}};

    launchToDashboard();
    // Without a home screen on top nothing happens.
    const auto navigation = delegate->dashboardViewController()->navigationController();
    // With another screen pushed over it, dashboardViewController() returns null; the delegate
    // reports a home screen only while it is on top.
    navigation->pushViewController(std::make_shared<QVBaseViewController>(), false);
    EXPECT_FALSE(delegate->dashboardViewController());
    // A call to action handled while the home screen is covered is not queued for later: after the
    // pop nothing is browsed.
    delegate->handleCallToAction(action);
    navigation->popViewControllerAnimated(false);
    advance(0);
    ASSERT_TRUE(delegate->dashboardViewController());

    // The browse screen the home screen presents, and its slug.
    const auto browsed = [this]() -> std::optional<std::string> {
        const auto stack = std::dynamic_pointer_cast<UINavigationController>(
            delegate->dashboardViewController()->presentedViewController());
        const auto search = stack ? std::dynamic_pointer_cast<QVSearchViewController>(
                                        stack->viewControllers().front())
                                  : nullptr;
        return search ? search->initialSlug() : std::nullopt;
    };
    EXPECT_EQ(browsed(), std::nullopt);
    // An action whose type is never set does nothing, even with a slug.
    auto other = std::make_shared<QVCallToAction>();
    other->parameters = {{"genreSlug", "comedy"}};
    delegate->handleCallToAction(other);
    EXPECT_EQ(browsed(), std::nullopt);

    delegate->handleCallToAction(action);
    EXPECT_EQ(browsed(), "drama");
}

TEST_F(QVAppDelegateTest, TheStoreIsSavedOnEnteringTheBackgroundAndAtTermination) {
    launch();
    const auto context = delegate->managedObjectContext();
    ASSERT_TRUE(context);
    // The delegate hands out the shared stack's context, so saves through either reach the same
    // store.
    EXPECT_EQ(delegate->managedObjectContext(), QVCoreDataStack::shared()->managedObjectContext());

    // Member-function pointers run both the background and the termination steps through the same
    // body.
    for (const auto step : {&UIApplication::enterBackground, &UIApplication::terminate}) {
        auto search = context->insertNewObjectForEntityForName("QVSearchHistory");
        ASSERT_TRUE(search);
        search->setValue(std::string("harbour"), "showId");
        ASSERT_TRUE(context->hasChanges());
        (UIApplication::sharedApplication().*step)();
        EXPECT_FALSE(context->hasChanges());
        // Returning to the foreground lets the next round start from an active app.
        UIApplication::sharedApplication().enterForeground();
    }
}

}  // namespace
