#pragma once

#include "platform/ui/UIViewController.h"

// A stack of controllers; the top one's view fills the navigation controller's view. Pushing and
// popping make the old top disappear and the new one appear (when the navigation controller is
// on screen), with the did-callbacks after the transition: animated, the screens slide as the
// platform draws it (UIScreenTransition); not animated, on the next turn. No bar is drawn, but a
// shown one takes kNavigationBarHeight at the top of a top controller's scroll view that adjusts
// for bars. The top controller says whether the status bar hides, from the moment it becomes
// the top.
class UINavigationController : public UIViewController {
  public:
    explicit UINavigationController(const std::shared_ptr<UIViewController>& rootViewController);

    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // The controller taken off, or nothing when only the root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers,
                            bool animated);

    // The stack, root first; controllers being popped have left it already.
    std::vector<std::shared_ptr<UIViewController>> viewControllers() const;
    std::shared_ptr<UIViewController> topViewController() const;
    // What shows: the top controller, or what it presents.
    std::shared_ptr<UIViewController> visibleViewController() const;

    static constexpr CGFloat kNavigationBarHeight = 44;

    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    void loadView() override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override {
        return topViewController();
    }
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override {
        return topViewController();
    }
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }

  protected:
    // Only the top controller gets the navigation controller's own callbacks.
    void _forwardAppearance(bool appearing, bool did, bool animated, bool forced) override;

  private:
    // Puts `top`'s view in the navigation controller's, filling it, its insets adjusted: below
    // `below` when that is shown there, else on top.
    void _installTopView(UIViewController& top, const UIView* below = nullptr);
    // Shows `newTop` in place of `oldTop` (either may be null), with the callbacks when on screen;
    // animated, the new top slides in over the old one, or the old one off it when `popping`.
    void _replaceTop(const std::shared_ptr<UIViewController>& oldTop,
                     const std::shared_ptr<UIViewController>& newTop, bool animated, bool popping,
                     std::vector<std::shared_ptr<UIViewController>> leaving);

    bool navigationBarHidden_ = false;
    // Popped controllers still children until their transition ends.
    std::vector<std::shared_ptr<UIViewController>> leaving_;
};
