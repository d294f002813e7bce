/*
 * Implements the multi-line text view. Text and selection live in a TextEditBuffer. Typing and
 * deletion pass through _typedChange, which asks the delegate before editing and tells it after,
 * while text set in code goes straight to the buffer with no delegate call. Focus follows the
 * responder chain: becomeFirstResponder checks editability and the delegate, and the did-become
 * and did-resign hooks flip editing_, notify the delegate and hand the view to the shared keyboard
 * or take it back.
 */
#include "platform/ui/UITextView.h"

#include <cmath>

#include "platform/ui/CGContext.h"
#include "platform/ui/UIKeyboard.h"

UITextView::UITextView(const CGRect& frame)
    : UIView(frame), font_(UIFont::systemFontOfSize(12)), textColor_(UIColor::blackColor()) {}

void UITextView::setText(const std::optional<std::string>& text) {
    // A missing string empties the text; the delegate is neither asked nor told, unlike a typed
    // change.
    buffer_.setText(text.value_or(""));
    setNeedsLayout();
}

NSAttributedString UITextView::attributedText() const {
    return NSAttributedString(text(), _textAttributes());
}

void UITextView::setFont(std::shared_ptr<UIFont> font) {
    font_ = font ? std::move(font) : UIFont::systemFontOfSize(12);
    setNeedsLayout();
}

void UITextView::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = color ? std::move(color) : UIColor::blackColor();
}

bool UITextView::becomeFirstResponder() {
    // Already focused: succeed at once without asking the delegate a second time.
    if (isFirstResponder()) {
        return true;
    }
    if (!canBecomeFirstResponder()) {
        return false;
    }
    if (const auto delegate = _delegate();
        delegate && !delegate->textViewShouldBeginEditing(*this)) {
        return false;
    }
    return UIView::becomeFirstResponder();
}

bool UITextView::canResignFirstResponder() {
    const auto delegate = _delegate();
    return !delegate || delegate->textViewShouldEndEditing(*this);
}

void UITextView::_didBecomeFirstResponder() {
    // editing_ is set before the delegate hears of it, so isEditing already reads true inside
    // textViewDidBeginEditing, and likewise false inside textViewDidEndEditing.
    editing_ = true;
    if (const auto delegate = _delegate()) {
        delegate->textViewDidBeginEditing(*this);
    }
    UIKeyboard::shared()._inputDidBecomeFirstResponder(*this, *this);
}

void UITextView::_didResignFirstResponder() {
    editing_ = false;
    if (const auto delegate = _delegate()) {
        delegate->textViewDidEndEditing(*this);
    }
    UIKeyboard::shared()._inputDidResignFirstResponder(*this);
}

void UITextView::willMoveToWindow(UIWindow* newWindow) {
    // A view leaving the screen cannot keep the keyboard.
    if (!newWindow && window() && isFirstResponder()) {
        _resignFirstResponder(true);
    }
}

void UITextView::insertText(const std::string& text) {
    _typedChange(buffer_.selectedRange(), text);
}

void UITextView::deleteBackward() {
    const NSRange range = buffer_.rangeForDeleteBackward();
    // A zero-length range, as with the caret at the start of the text, means nothing to delete, so
    // the delegate is not even asked.
    if (range.length > 0) {
        _typedChange(range, "");
    }
}

void UITextView::_typedChange(NSRange range, const std::string& replacement) {
    const auto delegate = _delegate();
    // A refusal leaves the buffer untouched and sends no did-change; the delegate is locked once,
    // so the same object is asked and then told.
    if (delegate && !delegate->shouldChangeTextInRange(*this, range, replacement)) {
        return;
    }
    buffer_.replace(range, replacement);
    setNeedsLayout();
    if (delegate) {
        delegate->textViewDidChange(*this);
    }
}

NSTextAttributes UITextView::_textAttributes() const {
    NSTextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = textColor_;
    NSParagraphStyle paragraph;
    paragraph.alignment = textAlignment;
    attributes.paragraphStyle = paragraph;
    return attributes;
}

CGSize UITextView::sizeThatFits(CGSize size) const {
    const CGFloat width = size.width - textContainerInset.left - textContainerInset.right;
    // Measured against the view's width less the side insets, then the top and bottom insets are
    // added after rounding up; e.g. size {200, 0}, side insets 0, top and bottom 8 and a measured
    // height of 33.2 give {200, 50}, while a width of 0 takes the measured width instead.
    const CGSize text = TextLayoutEngine::current().sizeThatFits(attributedText(), {width, 0}, {0});
    return {size.width > 0 ? size.width : std::ceil(text.width),
            std::ceil(text.height) + textContainerInset.top + textContainerInset.bottom};
}

void UITextView::drawRect(const CGRect& rect, CGContext& context) {
    if (text().empty()) {
        return;
    }
    context.drawAttributedString(attributedText(), UIEdgeInsetsInsetRect(rect, textContainerInset),
                                 {0, NSLineBreakMode::ByWordWrapping});
}
