#pragma once

#include "platform/ui/UIStatusBarStyle.h"
#include "platform/ui/UIWindow.h"

// The status bar across the top of the screen: the signal's dots, the time in the middle and the
// battery, light or dark as its style says, on nothing (the screen under it shows). It has a
// window of its own over the app's that is not among the app's windows, as on the platform: it
// takes no touches, is never key and plays no part in the interface's orientation.
class UIStatusBarWindow : public UIWindow {
  public:
    UIStatusBarWindow();

    static constexpr CGFloat height = 20;

    static constexpr double kFadeDuration = 0.3;

    UIStatusBarStyle style = UIStatusBarStyle::Default;

    // Shows or hides the bar at once, or fading over kFadeDuration; a fade under way turns
    // back from where it is drawn. Hidden, the bar is out of the screen's windows.
    void setShown(bool shown, bool fades);

    // Shown and hidden without joining the application's windows.
    void setHidden(bool hidden) override { UIView::setHidden(hidden); }
    std::shared_ptr<UIView> hitTest(CGPoint /*point*/) override { return nullptr; }
    void drawRect(const CGRect& rect, CGContext& context) override;
};
