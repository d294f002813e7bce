#pragma once

#include <memory>

#include "platform/foundation/CGGeometry.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UITextInputTraits.h"

class UIKeyInput;
class UIKeyboardWindow;
class UIResponder;
class UIView;

inline constexpr NSNotificationName UIKeyboardWillShowNotification =
    "UIKeyboardWillShowNotification";
inline constexpr NSNotificationName UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr NSNotificationName UIKeyboardWillHideNotification =
    "UIKeyboardWillHideNotification";
inline constexpr NSNotificationName UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";

// User-info keys of the keyboard notifications. The frames are in screen coordinates, boxed as
// NSValueWithCGRect boxes them; the duration is in seconds; the curve is the keyboard's own
// (7), which lies outside UIViewAnimationCurve's named values.
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey =
    "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey =
    "UIKeyboardAnimationCurveUserInfoKey";

// The on-screen keyboard, drawn in a window of its own above the app's. It rises when a text input
// becomes first responder and falls when the last one resigns, posting will-show (each time focus
// lands on an input, since the frame may change) and did-show after its animation, will-hide and
// did-hide likewise. It spans the screen's width at its bottom; its height is the input view's, or
// the keys' height for the device and orientation plus the suggestion bar when the input's traits
// show one, plus the input accessory view's height.
class UIKeyboard {
  public:
    static UIKeyboard& shared();
    // Hidden, with no notification pending (between tests).
    void reset();

    bool isVisible() const { return visible_; }
    // On screen when visible; just below the screen otherwise.
    CGRect frame() const { return frame_; }

    // When on, a resign followed within the same turn by another input becoming first (moving
    // to the next field) keeps the keyboard up: no will-hide, only will-show with the new frame.
    // When off, such a resign hides it at once.
    bool coalescesFocusChanges = true;

    static constexpr double animationDuration = 0.25;
    static constexpr int animationCurve = 7;

    // The height of the keys alone, and of the suggestion bar above them, for a device profile
    // in its current orientation.
    static CGFloat keysHeight(const DeviceProfile& profile);
    static CGFloat suggestionBarHeight(const DeviceProfile& profile);
    // The height the keyboard takes for an input: its traits and input views.
    static CGFloat heightFor(const UIResponder& input, const UITextInputTraits& traits);
    // The height a view asks for in the keyboard area: its own, else what fits the screen's
    // width.
    static CGFloat heightOfInputView(const UIView& view);

    // What the keys type into: the input the keyboard is up for, if it takes keys.
    std::shared_ptr<UIKeyInput> keyInput() const;
    // The window it is drawn in; shown from when it rises until it has gone down.
    std::shared_ptr<UIKeyboardWindow> window() const { return window_; }

    // Called by text inputs as they become or stop being first responder.
    void _inputDidBecomeFirstResponder(const UIResponder& input, const UITextInputTraits& traits);
    void _inputDidResignFirstResponder(const UIResponder& input);
    // The interface turned: the keyboard spans the new bottom edge, with will-show and did-show
    // when it is up.
    void _interfaceDidTurn();

  private:
    UIKeyboard();
    void _show(const UIResponder& input);
    // Scrolls the input's nearest scroll view so the input shows above the keyboard, as the
    // platform's text inputs do.
    void _bringIntoSight(const UIResponder& input) const;
    void _hideUnlessAnInputIsFirst();
    void _finishAnimation(NSNotificationName name, const CGRect& begin);
    void _post(NSNotificationName name, const CGRect& begin, const CGRect& end) const;
    static CGRect _offScreenFrame();

    std::weak_ptr<const UIResponder> input_;
    UITextInputTraits traits_;
    bool visible_ = false;
    CGRect frame_;
    std::shared_ptr<UIKeyboardWindow> window_;
    Cancellation settle_;
    Cancellation didShowOrHide_;
};
