/*
 * Hosts the on-screen keyboard in a window over the whole screen, at the keyboard level. slideIn
 * refills a band view with the input's accessory view on top and, beneath it, the input's own view
 * or a new keys view that taps drive, then animates the band into place. slideOut animates the
 * band away and hides the window afterwards. slides_ counts slides, so the hide at the end of a
 * slide-out is skipped when another slide has started since. hitTest returns nothing outside the
 * band, so touches elsewhere fall to the windows below.
 */
#include "platform/ui/UIKeyboardWindow.h"

#include "platform/foundation/UIScreen.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIKeyboardKeysView.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UITapGestureRecognizer.h"

UIKeyboardWindow::UIKeyboardWindow()
    : UIWindow(UIScreen::mainScreen()->bounds()), band_(std::make_shared<UIView>()) {
    windowLevel = UIWindowLevelKeyboard;
    setBackgroundColor(UIColor::clearColor());
    // What an input view leaves clear shows the keyboard's own grey.
    band_->setBackgroundColor(UIKeyboardKeysView::boardColor());
    addSubview(band_);
}

// keys_ stays set after an input with its own view replaces it, so the keys count only while they
// still sit in the band.
std::shared_ptr<UIKeyboardKeysView> UIKeyboardWindow::keys() const {
    return keys_ && keys_->superview() == band_.get() ? keys_ : nullptr;
}

void UIKeyboardWindow::slideIn(const UIResponder& input, const UITextInputTraits& traits,
                               const CGRect& begin, const CGRect& end) {
    // A copy: each removal changes the band's list.
    const auto previous = band_->subviews();
    // Whatever the band held for the last input is cleared before the new contents go in.
    for (const auto& subview : previous) {
        subview->removeFromSuperview();
    }
    // The contents are laid out in the band's own coordinates, with the width and height of the
    // end frame.
    const CGFloat width = end.size.width;
    CGFloat top = 0;
    if (const auto accessory = input.inputAccessoryView()) {
        const CGFloat height = UIKeyboard::heightOfInputView(*accessory);
        accessory->setFrame(CGRectMake(0, 0, width, height));
        band_->addSubview(accessory);
        top = height;
    }
    const CGRect below = CGRectMake(0, top, width, end.size.height - top);
    if (const auto inputView = input.inputView()) {
        inputView->setFrame(below);
        band_->addSubview(inputView);
    } else {
        // A new keys view is made on each slide-in without an input view, so shift and page start
        // fresh each time.
        keys_ = std::make_shared<UIKeyboardKeysView>(traits);
        keys_->setFrame(below);
        keys_->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>(keys_, &UIKeyboardKeysView::keyTapped));
        band_->addSubview(keys_);
    }
    setFrame(UIScreen::mainScreen()->bounds());
    setHidden(false);
    _slide(begin, end, nullptr);
}

void UIKeyboardWindow::slideOut(const CGRect& begin, const CGRect& end) {
    // The number this slide will get: _slide adds one to slides_ before it starts.
    const unsigned slide = slides_ + 1;
    // The completion holds the window only weakly, so a pending animation does not keep it alive.
    const std::weak_ptr<UIKeyboardWindow> weakSelf = sharedAs<UIKeyboardWindow>();
    _slide(begin, end, [weakSelf, slide] {
        const auto self = weakSelf.lock();
        // If any slide started after this one, slides_ has moved on and the window stays shown.
        if (self && self->slides_ == slide) {
            self->setHidden(true);
        }
    });
}

void UIKeyboardWindow::_slide(const CGRect& begin, const CGRect& end, std::function<void()> done) {
    ++slides_;
    // The band takes its end frame at once; the animation only shows it moving from `begin`.
    band_->setFrame(end);
    // The keyboard's own curve: a spring that settles within the duration without overshooting.
    const auto slide = CASpringAnimation::animationWithKeyPath("position");
    slide->fromValue = CGPointMake(CGRectGetMidX(begin), CGRectGetMidY(begin));
    slide->toValue = CGPointMake(CGRectGetMidX(end), CGRectGetMidY(end));
    slide->duration = UIKeyboard::animationDuration;
    slide->settleWithin(UIKeyboard::animationDuration, 1);
    if (done) {
        slide->didStop = [done = std::move(done)](bool) { done(); };
    }
    band_->layer()->addAnimation(slide, "keyboard slide");
}

std::shared_ptr<UIView> UIKeyboardWindow::hitTest(CGPoint point) {
    // A hidden window, or a point outside the band, gives no view, so the touch goes to the
    // windows beneath.
    if (isHidden() || !CGRectContainsPoint(band_->frame(), point)) {
        return nullptr;
    }
    return UIWindow::hitTest(point);
}
