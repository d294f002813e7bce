#pragma once

#include <memory>

#include "platform/ui/UITextInputTraits.h"
#include "platform/ui/UIWindow.h"

class UIKeyboardKeysView;
class UIResponder;

// The keyboard's level: above every window the app shows.
inline constexpr UIWindowLevel UIWindowLevelKeyboard = 10000;

// The window the on-screen keyboard is drawn in, over the whole screen but taking touches only on
// the keyboard: a band holding the input's accessory view above its input view, or above keys
// of the kind its traits ask for. The band slides between frames on the keyboard's curve.
class UIKeyboardWindow : public UIWindow {
  public:
    UIKeyboardWindow();

    // Shows the band for `input`, sliding from `begin` to `end` (screen coordinates).
    void slideIn(const UIResponder& input, const UITextInputTraits& traits, const CGRect& begin,
                 const CGRect& end);
    // Slides the band from `begin` to `end`, then hides the window unless it came back meanwhile.
    void slideOut(const CGRect& begin, const CGRect& end);

    const std::shared_ptr<UIView>& band() const { return band_; }
    // The keys, while the input shows them (no input view of its own).
    std::shared_ptr<UIKeyboardKeysView> keys() const;

    std::shared_ptr<UIView> hitTest(CGPoint point) override;

  private:
    void _slide(const CGRect& begin, const CGRect& end, std::function<void()> done);

    std::shared_ptr<UIView> band_;
    std::shared_ptr<UIKeyboardKeysView> keys_;
    unsigned slides_ = 0;
};
