#pragma once

#include <functional>

#include "platform/ui/UIViewController.h"

class QVAppDelegate;

// The base of the app's screens: nothing lays out under bars, the status bar is light, and the
// orientations follow the idiom (portrait on phones, landscape on pads).
class QVBaseViewController : public UIViewController {
  public:
    using UIViewController::UIViewController;

    void viewDidLoad() override;
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }
    UIStatusBarStyle preferredStatusBarStyle() const override {
        return UIStatusBarStyle::LightContent;
    }

    // The shared application's delegate (null when the app was not launched with one).
    std::shared_ptr<QVAppDelegate> appDelegate() const;

    // Hooks for a screen that animates its own arrival and removal; the base runs the
    // completion (if any) at once.
    virtual void animateInWithCompletion(const std::function<void()>& completion);
    virtual void animateOutWithCompletion(const std::function<void()>& completion);

    // What every screen and screen stack of the app supports on the current device.
    static UIInterfaceOrientationMask orientationsForDevice();
};
