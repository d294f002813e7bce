/*
 * Tracks which text input the keyboard is up for, works out the keyboard's frame from the device
 * profile and the input's views, and drives its window and notifications. Becoming first responder
 * stores the input weakly and calls _show. Resigning clears the input and, by default, defers
 * _hideUnlessAnInputIsFirst to a zero-delay run-loop callback, so a focus move between fields does
 * not hide the keyboard. Both showing and hiding post a will-notification at once and a
 * did-notification after animationDuration, through _finishAnimation.
 */
#include "platform/ui/UIKeyboard.h"

#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSValue.h"
#include "platform/ui/UIKeyInput.h"
#include "platform/ui/UIKeyboardWindow.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

namespace {

bool isLandscape(const DeviceProfile& profile) {
    return profile.screenSize.width > profile.screenSize.height;
}

}  // namespace

UIKeyboard& UIKeyboard::shared() {
    static UIKeyboard keyboard;
    return keyboard;
}

UIKeyboard::UIKeyboard() : frame_(_offScreenFrame()) {}

void UIKeyboard::reset() {
    settle_.cancel();
    didShowOrHide_.cancel();
    input_.reset();
    visible_ = false;
    frame_ = _offScreenFrame();
    coalescesFocusChanges = true;
    if (window_) {
        window_->setHidden(true);
        window_.reset();
    }
}

CGFloat UIKeyboard::keysHeight(const DeviceProfile& profile) {
    if (profile.idiom == UIUserInterfaceIdiom::Pad) {
        return isLandscape(profile) ? 352 : 264;
    }
    return isLandscape(profile) ? 162 : 216;
}

CGFloat UIKeyboard::suggestionBarHeight(const DeviceProfile& profile) {
    if (profile.idiom == UIUserInterfaceIdiom::Pad) {
        return isLandscape(profile) ? 46 : 49;
    }
    return isLandscape(profile) ? 32 : 42;
}

CGFloat UIKeyboard::heightOfInputView(const UIView& view) {
    // A view with a positive frame height keeps it. Otherwise sizeThatFits is asked with the
    // screen's width and a zero height.
    if (view.frame().size.height > 0) {
        return view.frame().size.height;
    }
    return view.sizeThatFits({UIScreen::mainScreen()->bounds().size.width, 0}).height;
}

std::shared_ptr<UIKeyInput> UIKeyboard::keyInput() const {
    // Returns null when the input is gone or does not take keys.
    return std::dynamic_pointer_cast<UIKeyInput>(
        std::const_pointer_cast<UIResponder>(input_.lock()));
}

CGFloat UIKeyboard::heightFor(const UIResponder& input, const UITextInputTraits& traits) {
    const DeviceProfile& profile = DeviceProfile::current();
    CGFloat height = 0;
    if (const auto inputView = input.inputView()) {
        // An input view replaces both the keys and the suggestion bar.
        height = heightOfInputView(*inputView);
    } else {
        height =
            keysHeight(profile) + (traits.showsSuggestions() ? suggestionBarHeight(profile) : 0);
    }
    if (const auto accessory = input.inputAccessoryView()) {
        // For example, a phone held upright with suggestions and a 44-point accessory gives 216 +
        // 42 + 44 = 302.
        height += heightOfInputView(*accessory);
    }
    return height;
}

CGRect UIKeyboard::_offScreenFrame() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return CGRectMake(0, screen.height, screen.width, keysHeight(DeviceProfile::current()));
}

void UIKeyboard::_inputDidBecomeFirstResponder(const UIResponder& input,
                                               const UITextInputTraits& traits) {
    // shared_from_this requires the input to be owned by a shared_ptr. The input is kept weakly,
    // so the keyboard never keeps it alive.
    input_ = std::static_pointer_cast<const UIResponder>(input.shared_from_this());
    traits_ = traits;
    _show(input);
}

void UIKeyboard::_interfaceDidTurn() {
    const auto input = input_.lock();
    // If the keyboard is visible but its input is gone, the frame is left as it was.
    if (visible_ && input) {
        _show(*input);
    } else if (!visible_) {
        frame_ = _offScreenFrame();
    }
}

void UIKeyboard::_inputDidResignFirstResponder(const UIResponder& input) {
    // Ignores a resign from an input that is no longer the current one, such as an input whose
    // successor has already become first.
    if (input_.lock().get() != &input) {
        return;
    }
    input_.reset();
    if (!coalescesFocusChanges) {
        _hideUnlessAnInputIsFirst();
        return;
    }
    // Wait for the rest of this turn: the focus may be moving on to another input.
    settle_ = RunLoop::main().performAfterDelay(0, [this] {
        settle_ = {};
        // If another input became first in the meantime, input_ is set again and the hide is
        // skipped.
        _hideUnlessAnInputIsFirst();
    });
}

void UIKeyboard::_show(const UIResponder& input) {
    const CGFloat height = heightFor(input, traits_);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // When the keyboard is already up, the slide starts from the current frame, so moving between
    // fields animates between their heights.
    const CGRect begin = visible_ ? frame_ : _offScreenFrame();
    frame_ = CGRectMake(0, screen.height - height, screen.width, height);
    visible_ = true;
    if (!window_) {
        window_ = std::make_shared<UIKeyboardWindow>();
    }
    window_->slideIn(input, traits_, begin, frame_);
    _post(UIKeyboardWillShowNotification, begin, frame_);
    // After the notification, so the insets its observers set count.
    _bringIntoSight(input);
    _finishAnimation(UIKeyboardDidShowNotification, begin);
}

void UIKeyboard::_bringIntoSight(const UIResponder& input) const {
    const auto* view = dynamic_cast<const UIView*>(&input);
    if (!view) {
        return;
    }
    for (UIView* ancestor = view->superview(); ancestor; ancestor = ancestor->superview()) {
        auto* scrollView = dynamic_cast<UIScrollView*>(ancestor);
        if (!scrollView || !scrollView->scrollEnabled) {
            continue;
        }
        const CGRect visible = scrollView->convertRectToView(scrollView->bounds(), nullptr);
        // This is the part of the scroll view below the keyboard's top edge, in screen points. A
        // scroll view ending at 800 with the keyboard top at 560 gives 240, and one ending above
        // the keyboard gives 0.
        const CGFloat covered = std::max<CGFloat>(0, CGRectGetMaxY(visible) - frame_.origin.y);
        scrollView->scrollRectToVisible(scrollView->convertRectFromView(view->bounds(), view), true,
                                        covered);
        // Only the nearest ancestor scroll view with scrolling enabled is used; disabled ones are
        // passed over.
        return;
    }
}

void UIKeyboard::_hideUnlessAnInputIsFirst() {
    if (!visible_ || !input_.expired()) {
        return;
    }
    const CGRect begin = frame_;
    frame_ = CGRectMake(0, UIScreen::mainScreen()->bounds().size.height, begin.size.width,
                        begin.size.height);
    visible_ = false;
    if (window_) {
        window_->slideOut(begin, frame_);
    }
    _post(UIKeyboardWillHideNotification, begin, frame_);
    _finishAnimation(UIKeyboardDidHideNotification, begin);
}

void UIKeyboard::_finishAnimation(NSNotificationName name, const CGRect& begin) {
    didShowOrHide_ = RunLoop::main().performAfterDelay(animationDuration, [this, name, begin] {
        didShowOrHide_ = {};
        // The did-notification's end frame is frame_ as it is when the callback fires, not when it
        // was scheduled.
        _post(name, begin, frame_);
    });
}

void UIKeyboard::_post(NSNotificationName name, const CGRect& begin, const CGRect& end) const {
    NSNotificationCenter::defaultCenter().postNotificationName(
        name, nullptr,
        {{UIKeyboardFrameBeginUserInfoKey, NSValueWithCGRect(begin)},
         {UIKeyboardFrameEndUserInfoKey, NSValueWithCGRect(end)},
         {UIKeyboardAnimationDurationUserInfoKey, animationDuration},
         {UIKeyboardAnimationCurveUserInfoKey, animationCurve}});
}
