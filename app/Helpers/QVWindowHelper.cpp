#include "app/Helpers/QVWindowHelper.h"

#include <algorithm>

#include "app/Controllers/Base/QVNavigationViewController.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIApplication.h"

const std::shared_ptr<QVWindowHelper>& QVWindowHelper::sharedInstance() {
    return SharedInstance<QVWindowHelper>::get();
}

std::shared_ptr<UIWindow> QVWindowHelper::addNormalViewController(
    const std::shared_ptr<UIViewController>& controller, bool /*animated*/) {
    return _addWindow(controller, normalLevel);
}

std::shared_ptr<UIWindow> QVWindowHelper::addActionSheetViewController(
    const std::shared_ptr<UIViewController>& controller, bool /*animated*/) {
    return _addWindow(controller, actionSheetLevel);
}

std::shared_ptr<UIWindow> QVWindowHelper::addAlertViewController(
    const std::shared_ptr<UIViewController>& controller, bool /*animated*/) {
    return _addWindow(controller, alertLevel);
}

std::shared_ptr<UIWindow> QVWindowHelper::_addWindow(
    const std::shared_ptr<UIViewController>& controller, UIWindowLevel level) {
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(controller);
    window->windowLevel = level;
    windows_.push_back(window);
    // Stable, so the latest of equal windows stays above the others.
    std::stable_sort(windows_.begin(), windows_.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel < b->windowLevel; });
    _makeTopWindowKey();
    return window;
}

void QVWindowHelper::removeViewController(const UIViewController* controller, bool /*animated*/) {
    const auto found = std::find_if(windows_.begin(), windows_.end(), [&](const auto& window) {
        return controller && window->rootViewController().get() == controller;
    });
    if (found == windows_.end()) {
        return;
    }
    _takeDown(found);
    _makeTopWindowKey();
    _sendAppearanceToScreenUnderKeyWindow();
}

void QVWindowHelper::removeWindowsAboveNormal(const UIViewController* keep) {
    // Chosen first: a root released on the way may take windows of its own down.
    std::vector<std::shared_ptr<UIWindow>> leaving;
    for (const auto& window : windows_) {
        if (window->windowLevel > normalLevel && window->rootViewController().get() != keep) {
            leaving.push_back(window);
        }
    }
    for (const auto& window : leaving) {
        if (const auto found = std::find(windows_.begin(), windows_.end(), window);
            found != windows_.end()) {
            _takeDown(found);
        }
    }
    _makeTopWindowKey();
}

bool QVWindowHelper::isShowingAlert() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const auto& window) { return window->windowLevel >= alertLevel; });
}

void QVWindowHelper::_takeDown(std::vector<std::shared_ptr<UIWindow>>::iterator found) {
    // Held until the end, so the root is released only once the window is out of the stack.
    const std::shared_ptr<UIWindow> window = *found;
    windows_.erase(found);
    // Hidden now rather than when released: whatever still holds the window, it is off screen.
    window->setHidden(true);
    if (const auto root = window->rootViewController(); root && root->isViewLoaded()) {
        root->view()->removeFromSuperview();
    }
    window->setRootViewController(nullptr);
    window->windowLevel = UIWindowLevelNormal;
}

void QVWindowHelper::_makeTopWindowKey() {
    if (!windows_.empty()) {
        windows_.back()->makeKeyAndVisible();
    }
}

void QVWindowHelper::_sendAppearanceToScreenUnderKeyWindow() {
    const auto keyWindow = UIApplication::sharedApplication().keyWindow();
    if (!keyWindow) {
        return;
    }
    auto top = keyWindow->rootViewController();
    while (top && top->presentedViewController()) {
        top = top->presentedViewController();
    }
    const auto navigation = std::dynamic_pointer_cast<QVNavigationViewController>(top);
    if (!navigation || navigation->childViewControllers().empty()) {
        return;
    }
    // A screen that is being released is no longer reachable through its stack; whatever is
    // reached here is alive for the whole call.
    const std::shared_ptr<UIViewController> screen = navigation->childViewControllers().back();
    screen->beginAppearanceTransition(true, true);
    screen->endAppearanceTransition();
}
