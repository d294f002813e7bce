#pragma once

#include <memory>

#include "platform/ui/UIView.h"

class UIViewController;

using UIWindowLevel = CGFloat;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

// The root of a view tree on the screen. A window starts hidden; once shown it is among the
// application's windows (ordered by level) until hidden or released. Showing it makes its root
// controller appear, hiding it makes that controller disappear.
class UIWindow : public UIView {
  public:
    explicit UIWindow(const CGRect& frame = CGRectZero);
    ~UIWindow() override;

    std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_; }
    // The old root's view leaves the window (and disappears when the window shows); the new
    // one's view fills it (and appears).
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    UIWindowLevel windowLevel = UIWindowLevelNormal;

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    void setHidden(bool hidden) override;

    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}

  private:
    void _showRoot(bool appear);

    std::shared_ptr<UIViewController> rootViewController_;
};
