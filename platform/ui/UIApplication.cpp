/*
 * Keeps the single application object and drives its life-cycle states. It also tracks shown
 * windows and the status bar's window, and schedules background-task expiry and device-token
 * delivery on UIScheduler. Each state change calls the delegate first and then posts the matching
 * notification. enterBackground arms an expiry timer that returning to the foreground cancels.
 * Windows are held weakly in windows_ in the order they were shown. windows() turns that list into
 * the visible ones sorted by level, and hit-testing, screenWindows, status-bar placement and
 * UIApplicationMain's per-turn layout all read it.
 */
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationLaunchOptions.h"

#include <algorithm>
#include <random>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIScheduler.h"
#include "platform/ui/UIScreenTransition.h"
#include "platform/ui/UIStatusBarWindow.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

std::unique_ptr<UIApplication>& sharedInstance() {
    // Created on first use; the reset hook is registered only that once.
    static std::unique_ptr<UIApplication> application = [] {
        SharedInstanceRegistry::add(&UIApplication::resetSharedApplication);
        return std::make_unique<UIApplication>();
    }();
    return application;
}

// A device token for this run of the app, as the push service would hand one out.
const std::vector<std::uint8_t>& deviceToken() {
    // 32 random bytes made once per process, so every registration in a run hands out the same
    // token.
    static const std::vector<std::uint8_t> token = [] {
        std::random_device random;
        std::vector<std::uint8_t> bytes(32);
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        return bytes;
    }();
    return token;
}

}  // namespace

UIApplication& UIApplication::sharedApplication() {
    return *sharedInstance();
}

void UIApplication::resetSharedApplication() {
    // The pending expiry captures the old object's `this`, so it is cancelled before the
    // assignment destroys that object.
    sharedInstance()->backgroundExpiry_.cancel();
    sharedInstance() = std::make_unique<UIApplication>();
}

void UIApplication::_post(NSNotificationName name) {
    NSNotificationCenter::defaultCenter().postNotificationName(name);
}

bool UIApplication::launch(const nlohmann::json& launchOptions) {
    // With no delegate, launching answers true.
    const bool answer =
        delegate_ ? delegate_->didFinishLaunchingWithOptions(*this, launchOptions) : true;
    _post(UIApplicationDidFinishLaunchingNotification);
    becomeActive();
    return answer;
}

void UIApplication::becomeActive() {
    // Repeated calls do nothing, so observers never get a second DidBecomeActive.
    if (state_ == UIApplicationState::Active) {
        return;
    }
    state_ = UIApplicationState::Active;
    if (delegate_) {
        delegate_->applicationDidBecomeActive(*this);
    }
    _post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::resignActive() {
    if (state_ != UIApplicationState::Active) {
        return;
    }
    if (delegate_) {
        delegate_->applicationWillResignActive(*this);
    }
    _post(UIApplicationWillResignActiveNotification);
    // The state changes only after the delegate and observers are told, so they still see Active.
    state_ = UIApplicationState::Inactive;
}

void UIApplication::enterBackground() {
    if (state_ == UIApplicationState::Background) {
        return;
    }
    // resignActive does nothing unless the app is active, so an inactive app goes straight to the
    // background.
    resignActive();
    state_ = UIApplicationState::Background;
    if (delegate_) {
        delegate_->applicationDidEnterBackground(*this);
    }
    _post(UIApplicationDidEnterBackgroundNotification);
    // The early return above means the timer is armed once per stay in the background. After 180
    // seconds every open task's handler runs.
    backgroundExpiry_ = UIScheduler::after(backgroundTimeAllowed, "background time expiry",
                                           [this] { _expireBackgroundTasks(); });
}

void UIApplication::enterForeground() {
    if (state_ != UIApplicationState::Background) {
        return;
    }
    _willEnterForeground();
    becomeActive();
}

void UIApplication::_willEnterForeground() {
    // Cancelling here keeps expiration handlers from running once the app has come forward.
    backgroundExpiry_.cancel();
    state_ = UIApplicationState::Inactive;
    if (delegate_) {
        delegate_->applicationWillEnterForeground(*this);
    }
    _post(UIApplicationWillEnterForegroundNotification);
}

void UIApplication::receiveRemoteNotification(const nlohmann::json& userInfo) {
    // Only a notification arriving in the background counts as opened. When Active or Inactive,
    // the delegate is told and the state is left unchanged.
    const bool opened = state_ == UIApplicationState::Background;
    if (opened) {
        _willEnterForeground();
    }
    if (delegate_) {
        delegate_->didReceiveRemoteNotification(*this, userInfo);
    }
    if (opened) {
        becomeActive();
    }
}

void UIApplication::terminate() {
    if (delegate_) {
        delegate_->applicationWillTerminate(*this);
    }
    _post(UIApplicationWillTerminateNotification);
}

void UIApplication::receiveMemoryWarning() {
    if (delegate_) {
        delegate_->applicationDidReceiveMemoryWarning(*this);
    }
    _post(UIApplicationDidReceiveMemoryWarningNotification);
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
    std::vector<std::shared_ptr<UIWindow>> visible;
    // Released windows are skipped here; their entries are pruned in _windowDidShow.
    for (const auto& weak : windows_) {
        if (auto window = weak.lock(); window && !window->isHidden()) {
            visible.push_back(std::move(window));
        }
    }
    // A stable sort keeps equal levels in show order: A then B, both at level 0, stay A, B.
    std::stable_sort(visible.begin(), visible.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel < b->windowLevel; });
    return visible;
}

std::shared_ptr<UIView> UIApplication::hitTest(CGPoint screenPoint) const {
    const auto ordered = windows();
    // The walk runs from the highest level down, so among equal levels the window shown last is
    // tested first.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        const auto& window = *it;
        if (auto hit = window->hitTest(window->convertPointFromView(screenPoint, nullptr))) {
            return hit;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::screenWindows() const {
    auto shown = windows();
    if (statusBar_ && !statusBar_->isHidden()) {
        // upper_bound puts the status bar after every window at its own level. With windows at 0,
        // 5 and 10 and the bar at 5, it goes between 5 and 10.
        const auto above = std::upper_bound(
            shown.begin(), shown.end(), statusBar_->windowLevel,
            [](UIWindowLevel level, const auto& window) { return level < window->windowLevel; });
        shown.insert(above, statusBar_);
    }
    return shown;
}

void UIApplication::_windowDidShow(const std::shared_ptr<UIWindow>& window) {
    // Dropping dead entries and any earlier entry for this window means a re-shown window moves to
    // the end, with no duplicates.
    std::erase_if(windows_, [&](const auto& weak) {
        const auto existing = weak.lock();
        return !existing || existing == window;
    });
    windows_.push_back(window);
    _updateInterfaceOrientation();
    _updateStatusBar();
}

void UIApplication::_windowDidHide(const UIWindow* window) {
    // A hidden window cannot stay key; it is told it resigned.
    if (keyWindow_.lock().get() == window) {
        keyWindow_.reset();
        const_cast<UIWindow*>(window)->resignKeyWindow();
    }
    _updateInterfaceOrientation();
    _updateStatusBar();
}

void UIApplication::_updateStatusBar() {
    const auto shown = windows();
    // The topmost window with a root controller asks for the appearance. Only when no shown window
    // has one is the bar placed here with the current settings.
    for (auto window = shown.rbegin(); window != shown.rend(); ++window) {
        if (const auto root = (*window)->rootViewController()) {
            root->setNeedsStatusBarAppearanceUpdate();
            return;
        }
    }
    _placeStatusBar();
}

void UIApplication::_setStatusBarAppearance(bool hidden, UIStatusBarStyle style,
                                            UIStatusBarAnimation animation) {
    // Only a real change between shown and hidden fades; a style change alone never does.
    const bool fades = animation == UIStatusBarAnimation::Fade && hidden != statusBarHidden_;
    statusBarHidden_ = hidden;
    statusBarStyle_ = style;
    _placeStatusBar(fades);
}

void UIApplication::_placeStatusBar(bool fades) {
    const DeviceProfile& profile = DeviceProfile::current();
    // A phone is turned when its screen is wider than tall.
    const bool phoneTurned = profile.idiom == UIUserInterfaceIdiom::Phone &&
                             profile.screenSize.width > profile.screenSize.height;
    // The bar is hidden without a fade, and its window object is kept for later.
    if (windows().empty() || phoneTurned) {
        if (statusBar_) {
            statusBar_->setShown(false, false);
        }
        return;
    }
    if (!statusBar_) {
        // No status bar window is made while the bar is hidden.
        if (statusBarHidden_) {
            return;
        }
        statusBar_ = std::make_shared<UIStatusBarWindow>();
    }
    // The frame is reset on every placement, so the bar follows the screen's width when the
    // interface turns.
    statusBar_->setFrame(
        CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, UIStatusBarWindow::height));
    statusBar_->style = statusBarStyle_;
    statusBar_->setShown(!statusBarHidden_, fades);
}

void UIApplication::_setKeyWindow(const std::shared_ptr<UIWindow>& window) {
    const auto previous = keyWindow_.lock();
    // Setting the same window again sends no resign/become pair.
    if (previous == window) {
        return;
    }
    if (previous) {
        previous->resignKeyWindow();
    }
    keyWindow_ = window;
    if (window) {
        window->becomeKeyWindow();
    }
}

bool UIApplication::canOpenURL(const NSURL& url) const {
    const auto scheme = url.scheme();
    if (!scheme) {
        return false;
    }
    // The scheme is lowercased first, so "HTTPS:" passes.
    std::string lower = *scheme;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "http" || lower == "https" || lower == "mailto" || lower == "tel";
}

bool UIApplication::openURL(const NSURL& url) {
    if (!canOpenURL(url)) {
        LOG_WARNING("No app opens {}", url.absoluteString());
        return false;
    }
    // Opening only records the URL.
    openedURLs_.push_back(url);
    return true;
}

void UIApplication::registerUserNotificationSettings(const UIUserNotificationSettings& settings) {
    notificationSettings_ = settings;
}

void UIApplication::registerForRemoteNotifications() {
    registeredForRemote_ = true;
    // The token is delivered on a later turn. At that point the code reads whichever application
    // is current and checks registeredForRemote_ again, so unregistering first suppresses
    // delivery.
    UIScheduler::after(0, "device token", [] {
        auto& application = sharedApplication();
        if (application.registeredForRemote_ && application.delegate_) {
            application.delegate_->didRegisterForRemoteNotificationsWithDeviceToken(application,
                                                                                    deviceToken());
        }
    }).detach();
}

bool UIApplication::isIgnoringInteractionEvents() const {
    // Touches are refused while any begin is unmatched or a screen transition holds them.
    return ignoringInteraction_ > 0 || UIScreenTransition::isHoldingTouches();
}

void UIApplication::endIgnoringInteractionEvents() {
    // An unmatched end is logged and the counter never goes below zero.
    if (ignoringInteraction_ == 0) {
        LOG_ERROR("endIgnoringInteractionEvents without a matching begin");
        return;
    }
    --ignoringInteraction_;
}

UIBackgroundTaskIdentifier UIApplication::beginBackgroundTaskWithExpirationHandler(
    std::function<void()> handler) {
    // Identifiers start at 1, so none ever equals UIBackgroundTaskInvalid.
    const UIBackgroundTaskIdentifier identifier = nextBackgroundTask_++;
    backgroundTasks_[identifier] = std::move(handler);
    return identifier;
}

void UIApplication::endBackgroundTask(UIBackgroundTaskIdentifier identifier) {
    if (backgroundTasks_.erase(identifier) == 0) {
        LOG_ERROR("endBackgroundTask: task {} is not open (ended twice?)", identifier);
    }
}

void UIApplication::_expireBackgroundTasks() {
    // The timer has fired, so its cancellation is cleared.
    backgroundExpiry_ = {};
    // Handlers end their own tasks as they run: walk a copy.
    const auto expiring = backgroundTasks_;
    for (const auto& [identifier, handler] : expiring) {
        // Tasks ended by an earlier handler during this walk are skipped.
        if (backgroundTasks_.count(identifier) && handler) {
            handler();
        }
    }
}

int UIApplicationMain(int argc, char** argv,
                      const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate) {
    // Launches with an empty options object.
    return UIApplicationMain(argc, argv, makeDelegate, nlohmann::json::object());
}

int UIApplicationMain(int /*argc*/, char** /*argv*/,
                      const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate,
                      const nlohmann::json& launchOptions) {
    auto& application = UIApplication::sharedApplication();
    // Without a factory the application runs with no delegate.
    application.setDelegate(makeDelegate ? makeDelegate() : nullptr);
    // Before the loop waits, the device lays out what the turn changed, as its display refresh
    // would: a screen that arrives between two commands is laid out (and asks for its images).
    const auto layout = RunLoop::main().observeTurnEnds([&application] {
        for (const auto& window : application.windows()) {
            window->layoutIfNeeded();
        }
    });
    application.launch(launchOptions);
    // Blocks until the main loop stops; the exit code is always 0.
    RunLoop::main().run();
    return 0;
}
