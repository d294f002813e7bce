#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/foundation/CGGeometry.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIApplicationNotifications.h"
#include "platform/foundation/UIInterfaceOrientation.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIStatusBarAnimation.h"
#include "platform/ui/UIStatusBarStyle.h"
#include "platform/ui/UITurnedScreens.h"

class UIView;
class UIViewController;
class UIStatusBarWindow;
class UIWindow;

enum class UIApplicationState { Active, Inactive, Background };

enum UIUserNotificationType : unsigned {
    UIUserNotificationTypeNone = 0,
    UIUserNotificationTypeBadge = 1u << 0,
    UIUserNotificationTypeSound = 1u << 1,
    UIUserNotificationTypeAlert = 1u << 2,
};

struct UIUserNotificationSettings {
    unsigned types = UIUserNotificationTypeNone;
    static UIUserNotificationSettings settingsForTypes(unsigned types) { return {types}; }
};

using UIBackgroundTaskIdentifier = unsigned long;
inline constexpr UIBackgroundTaskIdentifier UIBackgroundTaskInvalid = 0;

// The running app: its delegate, state, windows, URL opening, push registration, touch
// blocking, idle timer and background tasks. State changes call the delegate first and then post
// the notification. Windows take part from when they are first shown until hidden or released.
class UIApplication {
  public:
    static UIApplication& sharedApplication();
    // A fresh application object (between tests).
    static void resetSharedApplication();

    const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Launching: finishes launching with the options, then becomes active. Answers the
    // delegate's answer.
    bool launch(const nlohmann::json& launchOptions = nlohmann::json::object());

    UIApplicationState applicationState() const { return state_; }
    // The life cycle, as the system drives it (the host and tests call these).
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    // A remote notification reaches the device. In the background the person opened it: the app
    // comes forward and is told while still inactive, then becomes active.
    void receiveRemoteNotification(const nlohmann::json& userInfo);
    void receiveMemoryWarning();

    // Visible windows, lowest level first (equal levels in the order they were shown).
    std::vector<std::shared_ptr<UIWindow>> windows() const;
    // Everything drawn on the screen: the visible windows and the status bar's, lowest level
    // first.
    std::vector<std::shared_ptr<UIWindow>> screenWindows() const;
    std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.lock(); }
    // The front-most view under a point of the screen, through the windows from the highest
    // level down.
    std::shared_ptr<UIView> hitTest(CGPoint screenPoint) const;

    // Orientation. The topmost full-screen presentation of any window decides (one presented
    // over the current context, or being dismissed, does not); without one, the root controller
    // of the main window (the lowest one shown). The roots of windows above it (sheets, alerts)
    // follow. Whenever that changes, an interface in an orientation no longer allowed turns to
    // an allowed one: the other one of its shape first, portrait before upside down and
    // landscape right before left. The screen's bounds, the windows filling it, the keyboard and
    // hit-testing turn with it; a screen that doesn't take the new orientation keeps its layout,
    // drawn upright on the device (UITurnedScreens). A phone never turns upside down.
    UIInterfaceOrientation interfaceOrientation() const;
    // The controller that decides, if any window is shown.
    std::shared_ptr<UIViewController> orientationController() const;
    // The orientations the interface may take now (all of them with no window shown).
    UIInterfaceOrientationMask supportedInterfaceOrientations() const;
    // Turns the interface to `orientation` when it may take it, telling the controllers
    // (viewWillTransitionToSize) and laying out the windows; answers whether it did.
    bool turnInterfaceTo(UIInterfaceOrientation orientation);
    // Turns the interface when its orientation is no longer allowed (what decides changed).
    void _updateInterfaceOrientation();
    // The screens kept upright on the device while the interface is turned to an orientation
    // they don't take (a portrait list under a landscape-only player).
    const UITurnedScreens& turnedScreens() const { return turnedScreens_; }

    // http, https, mailto and tel URLs can be opened; each opened URL is recorded.
    bool canOpenURL(const NSURL& url) const;
    bool openURL(const NSURL& url);
    const std::vector<NSURL>& openedURLs() const { return openedURLs_; }

    void registerUserNotificationSettings(const UIUserNotificationSettings& settings);
    const std::optional<UIUserNotificationSettings>& userNotificationSettings() const {
        return notificationSettings_;
    }
    // The device token reaches the delegate on a later turn.
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }
    void unregisterForRemoteNotifications() { registeredForRemote_ = false; }

    // Nested: touches are refused until each begin has its end, and while a screen transition
    // runs.
    void beginIgnoringInteractionEvents() { ++ignoringInteraction_; }
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const;

    bool idleTimerDisabled = false;
    // Whether the status bar is hidden, and its style, as the last controller to ask for an
    // update prefers. The topmost window with a root controller asks whenever windows show or
    // hide or a window's root changes.
    bool isStatusBarHidden() const { return statusBarHidden_; }
    UIStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    // A change between shown and hidden fades when `animation` is Fade.
    void _setStatusBarAppearance(bool hidden, UIStatusBarStyle style,
                                 UIStatusBarAnimation animation = UIStatusBarAnimation::None);
    // The status bar's window: shown while a window of the app is, unless the status bar is
    // hidden or a phone is turned to landscape (there is none then); not among `windows()`.
    std::shared_ptr<UIStatusBarWindow> statusBarWindow() const { return statusBar_; }
    // Asks the topmost window's root controller for the status bar's appearance.
    void _updateStatusBar();
    long applicationIconBadgeNumber = 0;

    // Background tasks: in the background the app has backgroundTimeAllowed seconds, after
    // which the expiration handler of every task still open runs (on the main loop). Ending a
    // task that is not open (ended twice, or never begun) is logged as an error.
    UIBackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(
        std::function<void()> handler);
    void endBackgroundTask(UIBackgroundTaskIdentifier identifier);
    std::size_t openBackgroundTaskCount() const { return backgroundTasks_.size(); }
    static constexpr double backgroundTimeAllowed = 180;

    void _windowDidShow(const std::shared_ptr<UIWindow>& window);
    void _windowDidHide(const UIWindow* window);
    void _setKeyWindow(const std::shared_ptr<UIWindow>& window);

  private:
    void _post(NSNotificationName name);
    // From the background to inactive, with the delegate's and the notification's word.
    void _willEnterForeground();
    void _expireBackgroundTasks();
    void _turnInterface(UIInterfaceOrientation orientation);
    void _placeStatusBar(bool fades = false);

    std::shared_ptr<UIApplicationDelegate> delegate_;
    UIApplicationState state_ = UIApplicationState::Inactive;
    std::vector<std::weak_ptr<UIWindow>> windows_;
    std::weak_ptr<UIWindow> keyWindow_;
    std::vector<NSURL> openedURLs_;
    std::optional<UIUserNotificationSettings> notificationSettings_;
    bool registeredForRemote_ = false;
    bool statusBarHidden_ = false;
    UIStatusBarStyle statusBarStyle_ = UIStatusBarStyle::Default;
    std::shared_ptr<UIStatusBarWindow> statusBar_;
    int ignoringInteraction_ = 0;
    std::map<UIBackgroundTaskIdentifier, std::function<void()>> backgroundTasks_;
    UIBackgroundTaskIdentifier nextBackgroundTask_ = 1;
    Cancellation backgroundExpiry_;
    bool turning_ = false;
    UITurnedScreens turnedScreens_;
};

// Makes the delegate, launches, and runs the main run loop until it stops; answers the exit code.
int UIApplicationMain(int argc, char** argv,
                      const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate);
