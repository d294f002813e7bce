#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/TextEditBuffer.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIKeyInput.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UITextInputTraits.h"

enum class UITextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class UITextBorderStyle { None, Line, Bezel, RoundedRect };
// The edit menu's actions.
enum class UIEditAction { Cut, Copy, Paste, Select, SelectAll };

inline constexpr NSNotificationName UITextFieldTextDidBeginEditingNotification =
    "UITextFieldTextDidBeginEditingNotification";
inline constexpr NSNotificationName UITextFieldTextDidChangeNotification =
    "UITextFieldTextDidChangeNotification";
inline constexpr NSNotificationName UITextFieldTextDidEndEditingNotification =
    "UITextFieldTextDidEndEditingNotification";

// One line of editable text. Becoming first responder (by a tap or in code) asks the delegate,
// begins editing and raises the keyboard; typing goes through the delegate's should-change and
// then sends editing-changed. Text set in code sends nothing. The return key ("\n" typed) asks
// should-return and sends editing-did-end-on-exit.
class CALayer;

class UITextField : public UIControl, public UITextInputTraits, public UIKeyInput {
  public:
    explicit UITextField(const CGRect& frame = CGRectZero);

    // The text; empty when there is none (setting nothing empties it).
    const std::string& text() const { return buffer_.text(); }
    void setText(const std::optional<std::string>& text);
    // The text with the field's font, colour and alignment.
    NSAttributedString attributedText() const;
    // Takes the text, and the font and colour at its start as the field's.
    void setAttributedText(const std::optional<NSAttributedString>& text);

    std::optional<std::string> placeholder() const;
    // Shown in the field's font and a light grey.
    void setPlaceholder(const std::optional<std::string>& placeholder);
    const std::optional<NSAttributedString>& attributedPlaceholder() const {
        return attributedPlaceholder_;
    }
    virtual void setAttributedPlaceholder(const std::optional<NSAttributedString>& placeholder);

    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment = NSTextAlignment::Natural;
    UITextBorderStyle borderStyle = UITextBorderStyle::None;
    bool clearsOnBeginEditing = false;
    UITextFieldViewMode clearButtonMode = UITextFieldViewMode::Never;

    // Views beside the text, shown as their modes say.
    const std::shared_ptr<UIView>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<UIView> view);
    UITextFieldViewMode leftViewMode = UITextFieldViewMode::Never;
    const std::shared_ptr<UIView>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<UIView> view);
    UITextFieldViewMode rightViewMode = UITextFieldViewMode::Never;

    std::weak_ptr<UITextFieldDelegate> delegate;

    std::shared_ptr<UIView> inputView() const override { return inputView_; }
    void setInputView(std::shared_ptr<UIView> view) { inputView_ = std::move(view); }
    std::shared_ptr<UIView> inputAccessoryView() const override { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<UIView> view) {
        inputAccessoryView_ = std::move(view);
    }

    bool isEditing() const { return editing_; }
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() override;

    // The keyboard. Typing replaces the selection; "\n" is the return key.
    void insertText(const std::string& text) override;
    // Removes the selection or the character before the caret. Called while the delegate is
    // being asked about a change (the delegate editing the field itself), it does not ask the
    // delegate again.
    void deleteBackward() override;
    bool hasText() const { return !text().empty(); }

    // The selection while editing (a caret when empty); nothing when not editing.
    virtual std::optional<NSRange> selectedTextRange() const;
    void setSelectedTextRange(NSRange range) { buffer_.setSelectedRange(range); }
    // Whether the edit menu offers `action`: cut and copy need a selection and no secure entry,
    // select and select-all need text, paste needs editing.
    virtual bool canPerformAction(UIEditAction action) const;
    // The edit menu's paste of `text`; refused (answers false) when the action is not offered
    // or the delegate refuses the change.
    bool paste(const std::string& text);
    // The edit menu's select-all.
    bool selectAll();

    // The clear button shows by its mode, while there is text.
    bool isClearButtonShown() const;
    // Asks should-clear; empties the field and sends editing-changed.
    bool tapClearButton();

    // The text as drawn: bullets under secure entry.
    std::string displayedText() const;
    // While editing, the caret: after the text as drawn (a field too narrow for its text shows
    // its end), blinking at the platform's rate; empty otherwise.
    CGRect caretRect() const;

    virtual CGRect textRectForBounds(const CGRect& bounds) const;
    virtual CGRect placeholderRectForBounds(const CGRect& bounds) const;
    virtual CGRect editingRectForBounds(const CGRect& bounds) const;
    virtual CGRect leftViewRectForBounds(const CGRect& bounds) const;
    virtual CGRect rightViewRectForBounds(const CGRect& bounds) const;

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;
    void willMoveToWindow(UIWindow* newWindow) override;
    void drawRect(const CGRect& rect, CGContext& context) override;

  protected:
    // A tap that ends on the field focuses it.
    void endTrackingWithTouch(const UITouch& touch, const UIEvent& event) override;
    void _didBecomeFirstResponder() override;
    void _didResignFirstResponder() override;
    // After every change of the text, typed or set in code.
    virtual void _textDidChange() {}

  private:
    // The text (or placeholder) as one line: what of it can be in sight, laid out unwrapped in
    // `rect`, within the text `area` of the bounds, and where the caret goes after it.
    struct _Line {
        NSAttributedString text;
        CGRect area;
        CGRect rect;
        CGFloat caretX = 0;
        TextLayoutOptions options{1, NSLineBreakMode::ByClipping};
    };
    _Line _line(const CGRect& bounds) const;
    void _showCaret(bool shown);
    // Starts the caret's blink on its shown half.
    void _blinkCaretFromNow();

    // A typed change: asks the delegate, then edits and reports it.
    bool _typedChange(NSRange range, const std::string& replacement);
    void _applyTypedChange(NSRange range, const std::string& replacement);
    void _pressReturn();
    bool _showsView(UITextFieldViewMode mode) const;
    NSTextAttributes _textAttributes() const;
    CGFloat _lineHeight() const;
    std::shared_ptr<UITextFieldDelegate> _delegate() const { return delegate.lock(); }

    TextEditBuffer buffer_;
    std::optional<NSAttributedString> attributedPlaceholder_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    std::shared_ptr<UIView> leftView_;
    std::shared_ptr<UIView> rightView_;
    std::shared_ptr<UIView> inputView_;
    std::shared_ptr<UIView> inputAccessoryView_;
    std::shared_ptr<CALayer> caret_;
    bool editing_ = false;
    bool askingDelegate_ = false;
};
