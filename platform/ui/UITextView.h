/*
 * Declares the multi-line text view, which keeps its text and selection in a TextEditBuffer and
 * takes keyboard input through UIKeyInput. Delegate calls, focus and the keyboard hand-off live in
 * the implementation; the header adds editability, the container inset and the input views.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/TextEditBuffer.h"
#include "platform/ui/UIKeyInput.h"
#include "platform/ui/UITextInputTraits.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIView.h"

// Several lines of text, wrapped to the view's width inside its text container inset. An
// editable text view becomes first responder and takes typing as a text field does, except that
// "\n" is a line break.
class UITextView : public UIView, public UITextInputTraits, public UIKeyInput {
  public:
    explicit UITextView(const CGRect& frame = CGRectZero);

    const std::string& text() const { return buffer_.text(); }
    void setText(const std::optional<std::string>& text);
    NSAttributedString attributedText() const;

    const std::shared_ptr<UIFont>& font() const { return font_; }
    // A null font falls back to the 12-point system font, and a null colour to black.
    void setFont(std::shared_ptr<UIFont> font);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment = NSTextAlignment::Natural;
    UIEdgeInsets textContainerInset = {8, 0, 8, 0};
    // When false the view cannot become first responder, so it takes no typing.
    bool editable = true;

    // Held weakly: the view never keeps its delegate alive, and a freed delegate counts as none.
    std::weak_ptr<UITextViewDelegate> delegate;

    std::shared_ptr<UIView> inputView() const override { return inputView_; }
    void setInputView(std::shared_ptr<UIView> view) { inputView_ = std::move(view); }
    std::shared_ptr<UIView> inputAccessoryView() const override { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<UIView> view) {
        inputAccessoryView_ = std::move(view);
    }

    // True from the did-become hook until the did-resign hook.
    bool isEditing() const { return editing_; }
    bool canBecomeFirstResponder() const override { return editable; }
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() override;

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    NSRange selectedRange() const { return buffer_.selectedRange(); }
    // Moves the selection without asking or telling the delegate.
    void setSelectedRange(NSRange range) { buffer_.setSelectedRange(range); }

    CGSize sizeThatFits(CGSize size) const override;
    void willMoveToWindow(UIWindow* newWindow) override;
    void drawRect(const CGRect& rect, CGContext& context) override;

  protected:
    void _didBecomeFirstResponder() override;
    void _didResignFirstResponder() override;

  private:
    void _typedChange(NSRange range, const std::string& replacement);
    NSTextAttributes _textAttributes() const;
    std::shared_ptr<UITextViewDelegate> _delegate() const { return delegate.lock(); }

    // Owns the text and the selection; every edit, typed or set in code, goes through it.
    TextEditBuffer buffer_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    std::shared_ptr<UIView> inputView_;
    std::shared_ptr<UIView> inputAccessoryView_;
    bool editing_ = false;
};
