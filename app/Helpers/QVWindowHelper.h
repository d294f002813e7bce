#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

// The app's windows, one per shown controller, stacked by level: the main window, then action
// sheets, then alerts. The highest window is always the key window; windows of equal level keep
// the order in which they were added, so the latest of them is on top. Main thread.
class QVWindowHelper {
  public:
    static const std::shared_ptr<QVWindowHelper>& sharedInstance();

    static constexpr UIWindowLevel normalLevel = UIWindowLevelNormal + 10;
    static constexpr UIWindowLevel actionSheetLevel = UIWindowLevelNormal + 20;
    static constexpr UIWindowLevel alertLevel = UIWindowLevelNormal + 40;

    // Each makes a full-screen window with the controller as its root at the kind's level, adds
    // it to the stack and answers it. `animated` has no effect.
    std::shared_ptr<UIWindow> addNormalViewController(
        const std::shared_ptr<UIViewController>& controller, bool animated);
    std::shared_ptr<UIWindow> addActionSheetViewController(
        const std::shared_ptr<UIViewController>& controller, bool animated);
    std::shared_ptr<UIWindow> addAlertViewController(
        const std::shared_ptr<UIViewController>& controller, bool animated);

    // Takes down the window whose root is `controller` (nothing when there is none): the window
    // leaves the screen at once, the highest remaining one becomes key, and the top screen of the
    // main stack under it is sent an appearance so that it can refresh. `animated` has no
    // effect.
    void removeViewController(const UIViewController* controller, bool animated);
    // Takes down every window above the main one but the one whose root is `keep` (none when
    // null), at once; the main window becomes key. The screens under them are sent no
    // appearance: this is for a main stack that is being replaced.
    void removeWindowsAboveNormal(const UIViewController* keep);

    // Whether an alert's window is in the stack.
    bool isShowingAlert() const;

    // Lowest level first.
    const std::vector<std::shared_ptr<UIWindow>>& windows() const { return windows_; }

  private:
    std::shared_ptr<UIWindow> _addWindow(const std::shared_ptr<UIViewController>& controller,
                                         UIWindowLevel level);
    // Takes the window out of the stack and off the screen, its root released (whose going
    // may take down more windows).
    void _takeDown(std::vector<std::shared_ptr<UIWindow>>::iterator found);
    void _makeTopWindowKey();
    static void _sendAppearanceToScreenUnderKeyWindow();

    std::vector<std::shared_ptr<UIWindow>> windows_;
};
