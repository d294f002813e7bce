/*
 * Application delegate. At launch it starts logging, reachability, the identity service, analytics
 * and, when allowed, push registration. It puts a launch screen in a normal-level window from
 * QVWindowHelper and opens any web activity or push link the launch options carry. Later callbacks
 * refresh the app parameters on activation and may raise an update alert at alert level. They
 * route web activities and push payloads to the launch controller as deep links, save the local
 * store when leaving the foreground, and swap the root screen on logout. The dashboard is found
 * through window_'s launch controller and the navigation stack it presents.
 */
#include "app/SupportingFiles/QVAppDelegate.h"

#include <string>

#include "app/Controllers/Base/QVAlertViewController.h"
#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Controllers/Dashboard/QVDashboardViewController.h"
#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Splash/QVLaunchViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/Views/QVNibs.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/analytics/ProductAnalytics.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/identity/IdentityService.h"
#include "platform/identity/IdentitySettings.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/UIApplicationLaunchOptions.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "shared/Controllers/Live/QVLiveBroadcastController.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Helpers/QVDeepLink.h"
#include "shared/Helpers/QVUserDefaultsHelper.h"
#include "shared/Helpers/QVVersionHelper.h"
#include "shared/Models/QVAppParams.h"
#include "shared/Models/QVCallToAction.h"
#include "shared/SessionManagers/QVSessionState.h"

namespace {

// Compiled-in service keys; the identity ones can be replaced through IdentitySettings.
constexpr const char* kIdentityApiKey =
    "3_LumoraDevelopmentKey0000000000000000000000000000000000000000000";
constexpr const char* kIdentityApiDomain = "identity.lumora.example";
constexpr const char* kEventPipelineWriteKey = "LumoraPipelineWriteKey0000000000";
constexpr const char* kProductAnalyticsToken = "0123456789abcdef0123456789abcdef";

// A launch option's activity: {"activityType": ..., "webpageURL": ...}.
std::optional<NSUserActivity> userActivityFromJSON(const nlohmann::json& activity,
                                                   const std::string& type) {
    // A non-object activity yields nothing. A missing or non-string webpageURL leaves the URL
    // absent, and _processWebUserActivity then answers false.
    if (!activity.is_object()) {
        return std::nullopt;
    }
    NSUserActivity userActivity{.activityType = type, .webpageURL = std::nullopt};
    const auto url = activity.find("webpageURL");
    if (url != activity.end() && url->is_string()) {
        userActivity.webpageURL = NSURL::URLWithString(url->get<std::string>());
    }
    return userActivity;
}

// The id under `key` of a push link: absent is the empty string; anything but a string is
// refused (no value).
std::optional<std::string> pushLinkId(const nlohmann::json& link, const char* key) {
    // JSON null counts as absent, so {"showId": null} gives "", while {"showId": 42} gives no
    // value and makes the caller drop the link.
    const auto value = link.find(key);
    if (value == link.end() || value->is_null()) {
        return std::string();
    }
    if (!value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

}  // namespace

std::shared_ptr<QVAppDelegate> QVAppDelegate::sharedDelegate() {
    return std::dynamic_pointer_cast<QVAppDelegate>(UIApplication::sharedApplication().delegate());
}

bool QVAppDelegate::isPresentingForcedAppUpdate() const {
    // True only while an update alert is held and the last one presented was forced.
    return updateController_ && isForcedAppUpdateRequired_;
}

std::shared_ptr<QVLaunchViewController> QVAppDelegate::launchViewController() const {
    return window_
               ? std::dynamic_pointer_cast<QVLaunchViewController>(window_->rootViewController())
               : nullptr;
}

std::shared_ptr<QVDashboardViewController> QVAppDelegate::dashboardViewController() const {
    const auto launch = launchViewController();
    if (!launch) {
        return nullptr;
    }
    // The dashboard is found only as the top screen of a QVNavigationViewController presented by
    // the launch controller; any other presented screen, or none, gives null.
    const auto navigation =
        std::dynamic_pointer_cast<QVNavigationViewController>(launch->presentedViewController());
    return navigation ? std::dynamic_pointer_cast<QVDashboardViewController>(
                            navigation->topViewController())
                      : nullptr;
}

bool QVAppDelegate::didFinishLaunchingWithOptions(UIApplication& application,
                                                  const nlohmann::json& launchOptions) {
    QVRegisterNibs();
    _setupLogging();
    NetworkReachabilityManager::sharedManager().startMonitoring();
    liveBroadcastController_ = std::make_shared<QVLiveBroadcastController>();
    _setupGigyaWithLaunchOptions(launchOptions);
    _setupAnalytics();
    // Otherwise push registration waits for another call of setupPushNotifications.
    if (QVUserDefaultsHelper::notificationsAreEnabled()) {
        setupPushNotifications();
    }
    QVStyleHelper::applyToolbarStyle();
    // A logout posted by any sender (null object) swaps the root for the sign-in flow; the
    // observation token is kept in logoutObservation_.
    logoutObservation_ = NSNotificationCenter::defaultCenter().observe(
        kQVSessionStateUserDidLogout, nullptr,
        weakly(std::static_pointer_cast<QVAppDelegate>(sharedAs<UIResponder>()),
               [](QVAppDelegate& self, const NSNotification&) { self.navigateToPrelogin(); }));

    // The launch window goes through QVWindowHelper so it takes part in its level stacking. Its
    // controller is built with true here, while navigateToPrelogin builds it with false.
    window_ = QVWindowHelper::sharedInstance()->addNormalViewController(
        std::make_shared<QVLaunchViewController>(true), false);
    window_->setBackgroundColor(UIColor::blackColor());

    ProductAnalytics::sharedInstanceWithToken(kProductAnalyticsToken, launchOptions);
    // Launch links are handled only after window_ holds the launch controller, since
    // _handleDeepLink finds it through launchViewController and would answer false before that.
    _handleLaunchUserActivity(launchOptions);
    // A notification that started the app opens its link whatever the app state, unlike
    // didReceiveRemoteNotification, which needs the inactive state.
    if (launchOptions.is_object() &&
        launchOptions.contains(UIApplicationLaunchOptionsRemoteNotificationKey)) {
        _handleDeepLinkFromDictionary(
            launchOptions[UIApplicationLaunchOptionsRemoteNotificationKey]);
    }
    QVPlayerCastController::start();
    (void)application;
    return true;
}

void QVAppDelegate::_setupLogging() {
    // The front logs to the system log and the console; only errors are kept.
    Log::logger().set_level(spdlog::level::err);
}

// The launch options are ignored. Only the first launch of an installation clears the session,
// because the flag is stored right after; later launches keep the stored session.
void QVAppDelegate::_setupGigyaWithLaunchOptions(const nlohmann::json& /*launchOptions*/) {
    IdentityService::initWithAPIKey(IdentitySettings::apiKey(kIdentityApiKey),
                                    IdentitySettings::apiDomain(kIdentityApiDomain));
    IdentityService::setSessionDelegate(QVSessionState::sharedState());
    if (!QVUserDefaultsHelper::isFirstLaunchComplete()) {
        // A keychain outlives the app: a session of an earlier installation is dropped.
        QVSessionState::sharedState()->clearSession();
        QVUserDefaultsHelper::setIsFirstLaunchComplete(true);
    }
}

void QVAppDelegate::_setupAnalytics() {
    auto configuration =
        EventPipelineConfiguration::configurationWithWriteKey(kEventPipelineWriteKey);
    configuration.use(EventPipelineDestination::WebAnalytics);
    EventPipeline::setupWithConfiguration(configuration);
    EventPipeline::sharedPipeline()->setDebugLogging(false);
}

void QVAppDelegate::_handleLaunchUserActivity(const nlohmann::json& launchOptions) {
    // Each check returns quietly. The options must hold a user-activity dictionary with an
    // activity and a string type, and only the browsing-web type goes on.
    if (!launchOptions.is_object() ||
        !launchOptions.contains(UIApplicationLaunchOptionsUserActivityDictionaryKey)) {
        return;
    }
    const auto& dictionary = launchOptions[UIApplicationLaunchOptionsUserActivityDictionaryKey];
    if (!dictionary.is_object() ||
        !dictionary.contains(UIApplicationLaunchOptionsUserActivityKey) ||
        !dictionary.contains(UIApplicationLaunchOptionsUserActivityTypeKey) ||
        !dictionary[UIApplicationLaunchOptionsUserActivityTypeKey].is_string()) {
        return;
    }
    const auto type = dictionary[UIApplicationLaunchOptionsUserActivityTypeKey].get<std::string>();
    if (type != NSUserActivityTypeBrowsingWeb) {
        return;
    }
    if (const auto activity =
            userActivityFromJSON(dictionary[UIApplicationLaunchOptionsUserActivityKey], type)) {
        _processWebUserActivity(*activity);
    }
}

void QVAppDelegate::setupPushNotifications() {
    auto& application = UIApplication::sharedApplication();
    application.registerUserNotificationSettings(UIUserNotificationSettings::settingsForTypes(
        UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert));
    application.registerForRemoteNotifications();
}

// Runs on every activation. The identity service is told first, then the app parameters are
// refreshed. A user-session timed event starts, ended in applicationDidEnterBackground, and the
// viewer's segments are attached to the push data.
void QVAppDelegate::applicationDidBecomeActive(UIApplication& /*application*/) {
    IdentityService::handleDidBecomeActive();
    getAppParams();
    QVAnalyticsHelper::beginTrackingTimedEvent(QVAnalyticsTimedEvent::UserSession);
    QVSessionState::sharedState()->setAdditionalPushNotificationServiceData(
        {{kQVPushNotificationSegmentKey, QVAnalyticsHelper::kruxSegmentsForCurrentUser()}});
}

void QVAppDelegate::getAppParams() {
    // Nothing is fetched while hasLaunched is false. A failure is only logged, and any alert
    // already up stays.
    if (!hasLaunched) {
        return;
    }
    QVContentDataManager::getAppParametersByRefreshingData(true)
        .then(weakly(std::static_pointer_cast<QVAppDelegate>(sharedAs<UIResponder>()),
                     &QVAppDelegate::displayForcedUpdateIfRequiredWithAppParams))
        .catchError([](const NSError& error) {
            LOG_INFO("The app parameters were not refreshed: {}", error.localizedDescription());
        });
}

void QVAppDelegate::applicationDidEnterBackground(UIApplication& /*application*/) {
    QVAnalyticsHelper::endTrackingTimedEvent(QVAnalyticsTimedEvent::UserSession, nullptr);
    // A suspended app may be ended without being told: what the store holds is saved now.
    saveContext();
}

void QVAppDelegate::applicationWillTerminate(UIApplication& /*application*/) {
    saveContext();
}

bool QVAppDelegate::openURL(UIApplication& /*application*/, const NSURL& url,
                            const std::optional<std::string>& sourceApplication,
                            const nlohmann::json& annotation) {
    // Every opened URL goes to the identity service, and its answer is the app's; no deep-link
    // handling happens here.
    return IdentityService::handleOpenURL(url, sourceApplication, annotation);
}

bool QVAppDelegate::continueUserActivity(UIApplication& /*application*/,
                                         const NSUserActivity& activity) {
    if (activity.activityType != NSUserActivityTypeBrowsingWeb) {
        return false;
    }
    return _processWebUserActivity(activity);
}

bool QVAppDelegate::_processWebUserActivity(const NSUserActivity& activity) {
    // True only when the activity has a URL and the launch controller accepts the deep link parsed
    // from it.
    if (!activity.webpageURL) {
        return false;
    }
    return _handleDeepLink(QVDeepLink::deepLinkFromUrl(*activity.webpageURL));
}

void QVAppDelegate::_handleDeepLinkFromDictionary(const nlohmann::json& userInfo) {
    // Expected payload: {"link": {"type": "show" or "video", "showId": ..., "videoId": ...}}. A
    // missing link, a missing or non-string type, or an unknown type is dropped without a log.
    if (!userInfo.is_object() || !userInfo.contains("link")) {
        return;
    }
    const auto& link = userInfo["link"];
    if (!link.is_object()) {
        LOG_WARNING("A push payload's link is not a dictionary; ignored");
        return;
    }
    const auto type = link.find("type");
    if (type == link.end() || !type->is_string()) {
        return;
    }
    auto deepLink = std::make_shared<QVDeepLink>();
    // Read for both types. A missing or null id passes as "", so a show link with no id still goes
    // on with an empty id.
    const auto showId = pushLinkId(link, "showId");
    if (*type == "show") {
        deepLink->linkType = QVDeepLinkType::Show;
        if (showId) {
            deepLink->userInfo = {{kQVDeepLinkUserInfoShowIdKey, *showId}};
        }
    } else if (*type == "video") {
        const auto videoId = pushLinkId(link, "videoId");
        deepLink->linkType = QVDeepLinkType::Video;
        // For {"showId": "12", "videoId": 7}, userInfo is not assigned here, and the null check
        // below drops the link with a warning.
        if (showId && videoId) {
            deepLink->userInfo = {{kQVDeepLinkUserInfoShowIdKey, *showId},
                                  {kQVDeepLinkUserInfoVideoIdKey, *videoId}};
        }
    } else {
        return;
    }
    if (deepLink->userInfo.is_null()) {
        LOG_WARNING("A push payload's link has an id that is not a string; ignored");
        return;
    }
    _handleDeepLink(deepLink);
}

bool QVAppDelegate::_handleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) {
    const auto launch = launchViewController();
    // handleDeepLink is called only after canHandleDeepLink agrees; otherwise, or with no launch
    // controller, the answer is false.
    if (!launch || !launch->canHandleDeepLink(deepLink)) {
        return false;
    }
    launch->handleDeepLink(deepLink);
    return true;
}

void QVAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(
    UIApplication& /*application*/, const std::vector<std::uint8_t>& deviceToken) {
    // The analytics profile loses every earlier device token before this one is added, so it holds
    // only the latest. The token's bytes are copied raw into the string, not hex-encoded.
    QVSessionState::sharedState()->updatePushNotificationDetails();
    auto& people = ProductAnalytics::sharedInstance()->people();
    people.removeAllPushDeviceTokens();
    people.addPushDeviceToken(std::string(deviceToken.begin(), deviceToken.end()));
}

void QVAppDelegate::didReceiveRemoteNotification(UIApplication& application,
                                                 const nlohmann::json& userInfo) {
    // Tracked before the state check, so this includes notifications that arrive while the app is
    // active.
    ProductAnalytics::sharedInstance()->trackPushNotification(userInfo);
    // Only a notification the user opened (the app coming from the background) opens its link.
    if (application.applicationState() == UIApplicationState::Inactive) {
        _handleDeepLinkFromDictionary(userInfo);
    }
}

bool QVAppDelegate::displayForcedUpdateIfRequiredWithAppParams(
    const std::shared_ptr<QVAppParams>& appParams) {
    if (!appParams) {
        return false;
    }
    // Suggested needs hasLaunched false, but getAppParams calls here only when it is true, so from
    // there only a forced update can appear. When both hold, the forced alert is shown.
    const bool suggested =
        QVVersionHelper::isBuildOutOfDateComparedToBuildNumber(appParams->recommendedBuildNumber) &&
        !hasLaunched;
    const bool forced =
        QVVersionHelper::isBuildOutOfDateComparedToBuildNumber(appParams->minimumBuildNumber);
    if (!suggested && !forced) {
        return false;
    }
    presentAppUpdateIsForced(forced);
    return true;
}

void QVAppDelegate::presentAppUpdateIsForced(bool forced) {
    // Any earlier update alert is taken down first, so at most one is in the window stack.
    isForcedAppUpdateRequired_ = forced;
    const auto& windows = QVWindowHelper::sharedInstance();
    if (updateController_) {
        windows->removeViewController(updateController_.get(), false);
        updateController_ = nullptr;
    }
    const auto appParams = QVAppParamsHelper::sharedInstance()->appParams();
    std::string message;
    // Without app parameters, or without the chosen message, the text is empty. A forced alert
    // uses the minimum-update message, a suggested one the recommended-update message.
    if (appParams) {
        message = (forced ? appParams->minimumUpdateMessage : appParams->recommendedUpdateMessage)
                      .value_or("");
    }
    const auto primary = NSLocalizedString(forced ? "QVMessaging.UpdateAlert.ForceUpdate"
                                                  : "QVMessaging.UpdateAlert.SuggestUpdate");
    // A forced alert gets no dismiss title; only a suggested one has a second button.
    const auto secondary = forced ? std::nullopt
                                  : std::optional<std::string>(
                                        NSLocalizedString("QVMessaging.UpdateAlert.DismissUpdate"));
    // The action reads the app parameters when tapped, not when the alert is built, so a URL
    // refreshed in between is the one opened.
    updateController_ = std::make_shared<QVAlertViewController>(message, primary, secondary, [] {
        const auto current = QVAppParamsHelper::sharedInstance()->appParams();
        auto& application = UIApplication::sharedApplication();
        // Only a link something on the device can open.
        if (current && current->updateUrl && application.canOpenURL(*current->updateUrl)) {
            application.openURL(*current->updateUrl);
        }
    });
    // One dialog at a time: the push prompt waits until the alert is gone.
    if (const auto dashboard = dashboardViewController()) {
        dashboard->withdrawNotificationPrompt();
    }
    // Alert level is the highest, and the latest window of equal level goes on top, so this alert
    // becomes the key window.
    windows->addAlertViewController(updateController_, true);
}

void QVAppDelegate::navigateToPrelogin() {
    if (!window_) {
        return;
    }
    auto launch = std::make_shared<QVLaunchViewController>(false);
    // The old root first dismisses what it presents, such as the dashboard's navigation stack, and
    // is then replaced by a fresh launch controller.
    if (const auto root = window_->rootViewController()) {
        root->dismissViewControllerAnimated(true);
    }
    window_->setRootViewController(launch);
    // Nothing of the signed-in viewer's stays up over the sign-in flow: the sheets and alerts
    // of the old stack go too. The update alert is the app's, not the viewer's.
    QVWindowHelper::sharedInstance()->removeWindowsAboveNormal(updateController_.get());
}

void QVAppDelegate::navigateToDashboard() {
    const auto launch = launchViewController();
    // Only for a signed-in viewer with a launch controller at the root. It dismisses what it
    // presents, then completeAnimationAfterRegistration runs on it.
    if (!QVSessionState::sharedState()->isLoggedIn() || !launch) {
        return;
    }
    launch->dismissViewControllerAnimated(
        true, weakly(launch, &QVLaunchViewController::completeAnimationAfterRegistration));
}

void QVAppDelegate::handleCallToAction(const std::shared_ptr<QVCallToAction>& callToAction) {
    // Only a browse-genre action with dictionary parameters goes on. A missing or non-string slug,
    // or no dashboard on screen, drops it without a log.
    if (!callToAction || callToAction->action != QVCallToActionType::BrowseGenre ||
        !callToAction->parameters.is_object()) {
        return;
    }
    const auto slug = callToAction->parameters.find(QVCallToActionParametersGenreSlugKey);
    const auto dashboard = dashboardViewController();
    if (!dashboard || slug == callToAction->parameters.end() || !slug->is_string()) {
        return;
    }
    dashboard->presentBrowseScreenWithActiveSlug(slug->get<std::string>());
}

// These accessors and saveContext dereference coreDataStack_ unchecked, so it must be set before
// any of them runs, including the background and terminate callbacks.
std::shared_ptr<NSManagedObjectModel> QVAppDelegate::managedObjectModel() {
    return coreDataStack_->managedObjectModel();
}

std::shared_ptr<NSPersistentStoreCoordinator> QVAppDelegate::persistentStoreCoordinator() {
    return coreDataStack_->persistentStoreCoordinator();
}

std::shared_ptr<NSManagedObjectContext> QVAppDelegate::managedObjectContext() {
    return coreDataStack_->managedObjectContext();
}

void QVAppDelegate::saveContext() {
    // A failed save is only logged; the unsaved changes stay in the context and nothing here
    // retries them.
    if (!coreDataStack_->saveContext()) {
        LOG_ERROR("The local store keeps unsaved changes");
    }
}

NSURL QVAppDelegate::applicationDocumentsDirectory() {
    return QVCoreDataStack::applicationDocumentsDirectory();
}
