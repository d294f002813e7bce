#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/SupportingFiles/QVCoreDataStack.h"
#include "app/SupportingFiles/QVRouteProtocol.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIResponder.h"

class QVAlertViewController;
class QVAppParams;
class QVCallToAction;
class QVDashboardViewController;
class QVDeepLink;
class QVLaunchViewController;
class QVLiveBroadcastController;
class UIWindow;

// The application delegate: sets up every service at launch, owns the app window, the live
// broadcast controller, the local store stack and the update alert, turns push payloads and web
// links into deep links for the launch screen, and routes between the home screen and the
// sign-in flow. Main run loop only.
class QVAppDelegate : public UIResponder, public UIApplicationDelegate, public QVRouteProtocol {
  public:
    // The shared application's delegate when it is one of these, else null.
    static std::shared_ptr<QVAppDelegate> sharedDelegate();

    std::shared_ptr<UIWindow> window() const override { return window_; }
    const std::shared_ptr<QVLiveBroadcastController>& liveBroadcastController() const {
        return liveBroadcastController_;
    }

    // Set by the launch screen after its first successful fetch of the app parameters.
    bool hasLaunched = false;
    const std::shared_ptr<QVAlertViewController>& updateController() const {
        return updateController_;
    }
    bool isForcedAppUpdateRequired() const { return isForcedAppUpdateRequired_; }
    bool isPresentingForcedAppUpdate() const;

    // The window's root when it is a launch screen.
    std::shared_ptr<QVLaunchViewController> launchViewController() const;
    // The home screen on top of the stack the launch screen presents.
    std::shared_ptr<QVDashboardViewController> dashboardViewController() const;

    bool didFinishLaunchingWithOptions(UIApplication& application,
                                       const nlohmann::json& launchOptions) override;
    void applicationDidBecomeActive(UIApplication& application) override;
    void applicationDidEnterBackground(UIApplication& application) override;
    void applicationWillTerminate(UIApplication& application) override;
    bool openURL(UIApplication& application, const NSURL& url,
                 const std::optional<std::string>& sourceApplication,
                 const nlohmann::json& annotation) override;
    bool continueUserActivity(UIApplication& application, const NSUserActivity& activity) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(
        UIApplication& application, const std::vector<std::uint8_t>& deviceToken) override;
    void didReceiveRemoteNotification(UIApplication& application,
                                      const nlohmann::json& userInfo) override;

    void setupPushNotifications();
    // Presents the update alert the parameters call for; answers whether it did.
    bool displayForcedUpdateIfRequiredWithAppParams(const std::shared_ptr<QVAppParams>& appParams);
    void presentAppUpdateIsForced(bool forced);
    // The app parameters again, once the launch is done.
    void getAppParams();

    void navigateToPrelogin() override;
    void navigateToDashboard() override;
    void handleCallToAction(const std::shared_ptr<QVCallToAction>& callToAction);

    // The local store stack: the one the data managers reach too.
    std::shared_ptr<NSManagedObjectModel> managedObjectModel();
    std::shared_ptr<NSPersistentStoreCoordinator> persistentStoreCoordinator();
    std::shared_ptr<NSManagedObjectContext> managedObjectContext();
    void saveContext();
    static NSURL applicationDocumentsDirectory();

  private:
    bool _processWebUserActivity(const NSUserActivity& activity);
    void _handleDeepLinkFromDictionary(const nlohmann::json& userInfo);
    bool _handleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink);
    void _setupLogging();
    void _setupGigyaWithLaunchOptions(const nlohmann::json& launchOptions);
    void _setupAnalytics();
    void _handleLaunchUserActivity(const nlohmann::json& launchOptions);

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<QVLiveBroadcastController> liveBroadcastController_;
    std::shared_ptr<QVAlertViewController> updateController_;
    bool isForcedAppUpdateRequired_ = false;
    std::shared_ptr<QVCoreDataStack> coreDataStack_ = QVCoreDataStack::shared();
    NSNotificationCenter::Observation logoutObservation_;
};
