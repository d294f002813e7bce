/*
 * Implements a single-line editable text field. A text buffer holds the characters and the
 * selection, typed changes pass through the delegate before being applied, and each change or
 * focus change is reported as control actions and notifications. Becoming first responder sets the
 * editing flag, moves the selection to the end, attaches the keyboard and shows a blinking caret
 * layer; resigning reverses these steps. Layout and drawing share _line, which picks the text or
 * placeholder area, trims the string to what can be in sight, aligns or scrolls it, and places the
 * caret.
 */
#include "platform/ui/UITextField.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CAAnimation.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/CGContext.h"
#include "platform/ui/UIKeyboard.h"

namespace {

// Horizontal padding on each side for the RoundedRect border style; it is also added twice to the
// fitting width.
constexpr CGFloat kRoundedRectInset = 7;
// Room taken from the text area while the clear button shows.
constexpr CGFloat kClearButtonWidth = 24;

// Light grey, used for plain placeholders set through setPlaceholder.
std::shared_ptr<UIColor> placeholderColor() {
    return UIColor::colorWithWhite(0.7, 1);
}

// No glyph of a field's font is narrower than this share of its size (a hair space is about a
// tenth of it), so no more characters than `width` holds at this width can be in sight.
constexpr CGFloat kNarrowestGlyph = 0.1;

// Caret width in points; layout keeps the caret at least this far inside the right edge of the
// text area.
constexpr CGFloat kCaretWidth = 2;
// The caret shows for the first half of each second and hides for the second.
constexpr double kCaretBlinkPeriod = 1;
// Every blink is added to the caret under this one key.
constexpr const char* kCaretBlinkKey = "caret blink";

bool startsCharacter(char byte) {
    // UTF-8 continuation bytes have the form 10xxxxxx; every other byte begins a character, so
    // counting these bytes counts characters.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The part of `text` that can be in sight in `width`: its start, or its end when `fromEnd`, cut
// between UTF-8 characters. Laying out and drawing a long line whole would cost with its length,
// however little of it shows.
std::string inSight(const std::string& text, CGFloat width, CGFloat fontSize, bool fromEnd) {
    // Worked example: width 100 at font size 10 allows 100 / (10 * 0.1) + 1 = 101 characters; a
    // negative width counts as 0 and font sizes below 1 count as 1, so at least one character is
    // always kept.
    const auto characters = static_cast<std::size_t>(
        std::max<CGFloat>(width, 0) / (std::max<CGFloat>(fontSize, 1) * kNarrowestGlyph) + 1);
    std::size_t count = 0;
    if (!fromEnd) {
        for (std::size_t index = 0; index < text.size(); ++index) {
            // The old count equals the limit at the lead byte of the first character past it, so
            // the cut falls just before that byte; shorter text comes back whole.
            if (startsCharacter(text[index]) && count++ == characters) {
                return text.substr(0, index);
            }
        }
        return text;
    }
    // From the end, the limit is reached on the lead byte of the earliest kept character, so the
    // suffix always starts on a character boundary.
    for (std::size_t index = text.size(); index-- > 0;) {
        if (startsCharacter(text[index]) && ++count == characters) {
            return text.substr(index);
        }
    }
    return text;
}

// Alignment comes from the first run's paragraph style, which an attributed placeholder may carry;
// otherwise the field's own alignment applies.
NSTextAlignment alignmentOf(const NSAttributedString& text, NSTextAlignment fallback) {
    if (!text.runs().empty() && text.runs().front().attributes.paragraphStyle) {
        return text.runs().front().attributes.paragraphStyle->alignment;
    }
    return fallback;
}

}  // namespace

// Starts with the 17-point system font and black text, the same defaults that setFont and
// setTextColor restore when given null.
UITextField::UITextField(const CGRect& frame)
    : UIControl(frame), font_(UIFont::systemFontOfSize(17)), textColor_(UIColor::blackColor()) {}

// A missing text is stored as an empty string.
void UITextField::setText(const std::optional<std::string>& text) {
    buffer_.setText(text.value_or(""));
    _textDidChange();
    setNeedsLayout();
}

NSAttributedString UITextField::attributedText() const {
    return NSAttributedString(text(), _textAttributes());
}

// Only the first run's font and colour are kept; the other attributes and later runs are dropped,
// because the text is redrawn with _textAttributes.
void UITextField::setAttributedText(const std::optional<NSAttributedString>& text) {
    if (text && !text->runs().empty()) {
        const NSTextAttributes& first = text->runs().front().attributes;
        if (first.font) {
            font_ = first.font;
        }
        if (first.foregroundColor) {
            textColor_ = first.foregroundColor;
        }
    }
    setText(text ? std::optional(text->string()) : std::nullopt);
}

std::optional<std::string> UITextField::placeholder() const {
    if (!attributedPlaceholder_) {
        return std::nullopt;
    }
    return attributedPlaceholder_->string();
}

// The placeholder takes the font current at this call; a later setFont does not restyle it.
void UITextField::setPlaceholder(const std::optional<std::string>& placeholder) {
    if (!placeholder) {
        setAttributedPlaceholder(std::nullopt);
        return;
    }
    NSTextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = placeholderColor();
    setAttributedPlaceholder(NSAttributedString(*placeholder, attributes));
}

void UITextField::setAttributedPlaceholder(const std::optional<NSAttributedString>& placeholder) {
    attributedPlaceholder_ = placeholder;
    setNeedsLayout();
}

void UITextField::setFont(std::shared_ptr<UIFont> font) {
    font_ = font ? std::move(font) : UIFont::systemFontOfSize(17);
    setNeedsLayout();
}

void UITextField::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = color ? std::move(color) : UIColor::blackColor();
}

// The old view leaves the field before the new one is added; passing null only removes the old
// one.
void UITextField::setLeftView(std::shared_ptr<UIView> view) {
    if (leftView_) {
        leftView_->removeFromSuperview();
    }
    leftView_ = std::move(view);
    if (leftView_) {
        addSubview(leftView_);
    }
    setNeedsLayout();
}

void UITextField::setRightView(std::shared_ptr<UIView> view) {
    if (rightView_) {
        rightView_->removeFromSuperview();
    }
    rightView_ = std::move(view);
    if (rightView_) {
        addSubview(rightView_);
    }
    setNeedsLayout();
}

bool UITextField::canBecomeFirstResponder() const {
    return isEnabled();
}

// An already focused field answers true without asking the delegate again; a disabled field, or a
// delegate refusing textFieldShouldBeginEditing, stops the change here.
bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    if (!canBecomeFirstResponder()) {
        return false;
    }
    if (const auto delegate = _delegate();
        delegate && !delegate->textFieldShouldBeginEditing(*this)) {
        return false;
    }
    return UIControl::becomeFirstResponder();
}

bool UITextField::canResignFirstResponder() {
    const auto delegate = _delegate();
    return !delegate || delegate->textFieldShouldEndEditing(*this);
}

// Focus comes when the touch ends, and only when it ends inside the field.
void UITextField::endTrackingWithTouch(const UITouch& /*touch*/, const UIEvent& /*event*/) {
    if (isTouchInside()) {
        becomeFirstResponder();
    }
}

// The editing flag and the selection at the end are set before anyone is told; clearing on begin
// runs before textFieldDidBeginEditing, so the delegate already sees the cleared text.
void UITextField::_didBecomeFirstResponder() {
    editing_ = true;
    buffer_.setSelectedRange({text().size(), 0});
    if (clearsOnBeginEditing && hasText()) {
        const auto delegate = _delegate();
        if (!delegate || delegate->textFieldShouldClear(*this)) {
            setText(std::nullopt);
        }
    }
    if (const auto delegate = _delegate()) {
        delegate->textFieldDidBeginEditing(*this);
    }
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    NSNotificationCenter::defaultCenter().postNotificationName(
        UITextFieldTextDidBeginEditingNotification, shared_from_this());
    // The keyboard is attached only after the delegate, the targets and the observers have been
    // told; the caret is shown last.
    UIKeyboard::shared()._inputDidBecomeFirstResponder(*this, *this);
    _showCaret(true);
    setNeedsLayout();
}

void UITextField::_didResignFirstResponder() {
    editing_ = false;
    if (const auto delegate = _delegate()) {
        delegate->textFieldDidEndEditing(*this);
    }
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    NSNotificationCenter::defaultCenter().postNotificationName(
        UITextFieldTextDidEndEditingNotification, shared_from_this());
    UIKeyboard::shared()._inputDidResignFirstResponder(*this);
    _showCaret(false);
    setNeedsLayout();
}

// Hiding detaches the layer but keeps it for later reuse; showing takes the current tint colour
// every time.
void UITextField::_showCaret(bool shown) {
    if (!shown) {
        if (caret_) {
            caret_->removeFromSuperlayer();
        }
        return;
    }
    if (!caret_) {
        caret_ = std::make_shared<CALayer>();
    }
    caret_->backgroundColor = tintColor()->CGColor();
    layer()->addSublayer(caret_);
    _blinkCaretFromNow();
}

// Nothing happens while the caret is detached; typed changes call this again, so the cycle starts
// afresh at the visible phase.
void UITextField::_blinkCaretFromNow() {
    if (!caret_ || !caret_->superlayer()) {
        return;
    }
    // Endless, so a screen with a focused field still counts as settled.
    const auto blink = CAKeyframeAnimation::animationWithKeyPath("opacity");
    blink->values = {CGFloat(1), CGFloat(0)};
    blink->keyTimes = {0, 0.5};
    blink->calculationMode = CAAnimationCalculationMode::Discrete;
    blink->duration = kCaretBlinkPeriod;
    blink->repeatCount = HUGE_VALF;
    caret_->addAnimation(blink, kCaretBlinkKey);
}

// Zero whenever no caret is attached, that is while not editing.
CGRect UITextField::caretRect() const {
    return caret_ && caret_->superlayer() ? caret_->frame() : CGRectZero;
}

void UITextField::willMoveToWindow(UIWindow* newWindow) {
    // A field leaving the screen cannot keep the keyboard.
    if (!newWindow && window() && isFirstResponder()) {
        _resignFirstResponder(true);
    }
}

// A newline is never inserted; it goes to the return handling instead, so the field stays on one
// line.
void UITextField::insertText(const std::string& text) {
    if (text == "\n") {
        _pressReturn();
        return;
    }
    _typedChange(buffer_.selectedRange(), text);
}

void UITextField::deleteBackward() {
    const NSRange range = buffer_.rangeForDeleteBackward();
    if (range.length == 0) {
        return;
    }
    // A delete that arrives while the delegate is being asked about a change is applied directly,
    // without asking shouldChangeCharactersInRange a second time.
    if (askingDelegate_) {
        _applyTypedChange(range, "");
        return;
    }
    _typedChange(range, "");
}

// Answers whether the change was applied; askingDelegate_ marks the delegate call so that
// deleteBackward can recognise a call made from inside it.
bool UITextField::_typedChange(NSRange range, const std::string& replacement) {
    if (const auto delegate = _delegate()) {
        askingDelegate_ = true;
        const bool allowed = delegate->shouldChangeCharactersInRange(*this, range, replacement);
        askingDelegate_ = false;
        if (!allowed) {
            return false;
        }
    }
    _applyTypedChange(range, replacement);
    return true;
}

void UITextField::_applyTypedChange(NSRange range, const std::string& replacement) {
    buffer_.replace(range, replacement);
    // Shown solid while keys are pressed, as the platform's caret is.
    _blinkCaretFromNow();
    _textDidChange();
    setNeedsLayout();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    NSNotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidChangeNotification,
                                                               shared_from_this());
}

// A delegate answering false swallows the return; otherwise EditingDidEndOnExit is sent, and the
// field does not resign here.
void UITextField::_pressReturn() {
    const auto delegate = _delegate();
    if (delegate && !delegate->textFieldShouldReturn(*this)) {
        return;
    }
    sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
}

// No selection is reported while not editing, which also turns off cut and copy.
std::optional<NSRange> UITextField::selectedTextRange() const {
    if (!editing_) {
        return std::nullopt;
    }
    return buffer_.selectedRange();
}

// Cut and copy need a non-empty selection and are never offered for secure entry; paste only needs
// editing, while select and select all need text.
bool UITextField::canPerformAction(UIEditAction action) const {
    const auto selection = selectedTextRange();
    switch (action) {
        case UIEditAction::Cut:
        case UIEditAction::Copy:
            return selection && selection->length > 0 && !secureTextEntry;
        case UIEditAction::Paste:
            return editing_;
        case UIEditAction::Select:
        case UIEditAction::SelectAll:
            return hasText();
    }
    return false;
}

bool UITextField::paste(const std::string& text) {
    if (!canPerformAction(UIEditAction::Paste)) {
        return false;
    }
    const auto selection = selectedTextRange();
    // Pasted text replaces the selection and passes through the delegate just as typing does.
    return _typedChange(selection.value_or(NSRange{this->text().size(), 0}), text);
}

bool UITextField::selectAll() {
    if (!canPerformAction(UIEditAction::SelectAll)) {
        return false;
    }
    buffer_.setSelectedRange({0, text().size()});
    return true;
}

bool UITextField::isClearButtonShown() const {
    return hasText() && _showsView(clearButtonMode);
}

// Clearing asks only textFieldShouldClear, not shouldChangeCharactersInRange, but still sends the
// change actions and the notification.
bool UITextField::tapClearButton() {
    if (!isClearButtonShown()) {
        return false;
    }
    if (const auto delegate = _delegate(); delegate && !delegate->textFieldShouldClear(*this)) {
        return false;
    }
    _applyTypedChange({0, text().size()}, "");
    return true;
}

// Secure entry draws and measures the masked form, never the real characters.
std::string UITextField::displayedText() const {
    return secureTextEntry ? TextEditBuffer::maskedText(text()) : text();
}

bool UITextField::_showsView(UITextFieldViewMode mode) const {
    switch (mode) {
        case UITextFieldViewMode::Never:
            return false;
        case UITextFieldViewMode::WhileEditing:
            return editing_;
        case UITextFieldViewMode::UnlessEditing:
            return !editing_;
        case UITextFieldViewMode::Always:
            return true;
    }
    return false;
}

// The left view keeps its own size, sits at the left edge of the bounds and is centred vertically.
CGRect UITextField::leftViewRectForBounds(const CGRect& bounds) const {
    if (!leftView_) {
        return CGRectZero;
    }
    const CGSize size = leftView_->frame().size;
    return CGRectMake(bounds.origin.x, CGRectGetMidY(bounds) - size.height / 2, size.width,
                      size.height);
}

CGRect UITextField::rightViewRectForBounds(const CGRect& bounds) const {
    if (!rightView_) {
        return CGRectZero;
    }
    const CGSize size = rightView_->frame().size;
    return CGRectMake(CGRectGetMaxX(bounds) - size.width, CGRectGetMidY(bounds) - size.height / 2,
                      size.width, size.height);
}

// Worked example: a 200-wide RoundedRect field at x 0, with a 30-wide left view and the clear
// button both shown, gives x 37 and width 200 - 14 - 30 - 24 = 132; the width never goes below 0.
CGRect UITextField::textRectForBounds(const CGRect& bounds) const {
    CGRect rect = bounds;
    if (borderStyle == UITextBorderStyle::RoundedRect) {
        rect = CGRectInset(rect, kRoundedRectInset, 0);
    }
    if (leftView_ && _showsView(leftViewMode)) {
        const CGFloat width = leftViewRectForBounds(bounds).size.width;
        rect.origin.x += width;
        rect.size.width -= width;
    }
    if (rightView_ && _showsView(rightViewMode)) {
        rect.size.width -= rightViewRectForBounds(bounds).size.width;
    }
    if (isClearButtonShown()) {
        rect.size.width -= kClearButtonWidth;
    }
    rect.size.width = std::max<CGFloat>(rect.size.width, 0);
    return rect;
}

CGRect UITextField::placeholderRectForBounds(const CGRect& bounds) const {
    return textRectForBounds(bounds);
}

CGRect UITextField::editingRectForBounds(const CGRect& bounds) const {
    return textRectForBounds(bounds);
}

NSTextAttributes UITextField::_textAttributes() const {
    NSTextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = textColor_;
    NSParagraphStyle paragraph;
    paragraph.alignment = textAlignment;
    paragraph.lineBreakMode = NSLineBreakMode::ByClipping;
    attributes.paragraphStyle = paragraph;
    return attributes;
}

// Measured on a sample with a capital and a descender, so the height does not depend on the text
// shown; it is rounded up to whole points.
CGFloat UITextField::_lineHeight() const {
    const NSAttributedString sample("Xg", _textAttributes());
    return std::ceil(TextLayoutEngine::current().sizeThatFits(sample, {0, 0}, {1}).height);
}

// Fits the shown string, or the placeholder when that string is empty, at its natural one-line
// width; RoundedRect adds the side insets and 12 points of height, and the given size is ignored.
CGSize UITextField::sizeThatFits(CGSize /*size*/) const {
    const NSAttributedString shown(
        displayedText().empty() ? placeholder().value_or("") : displayedText(), _textAttributes());
    CGFloat width = std::ceil(TextLayoutEngine::current().sizeThatFits(shown, {0, 0}, {1}).width);
    CGFloat height = _lineHeight();
    if (borderStyle == UITextBorderStyle::RoundedRect) {
        width += 2 * kRoundedRectInset;
        height += 12;
    }
    return {width, height};
}

CGSize UITextField::intrinsicContentSize() const {
    return sizeThatFits(CGSizeZero);
}

// Worked example: a text area running from x 10 to x 110 clamps the caret x into 10 to 108; in an
// area narrower than the caret, it stays at the area's left edge.
void UITextField::layoutSubviews() {
    UIControl::layoutSubviews();
    if (caret_ && caret_->superlayer()) {
        const _Line line = _line(bounds());
        const CGFloat height = std::min(_lineHeight(), line.area.size.height);
        const CGFloat x =
            std::clamp(line.caretX, line.area.origin.x,
                       std::max(line.area.origin.x, CGRectGetMaxX(line.area) - kCaretWidth));
        caret_->setFrame(CGRectMake(x, CGRectGetMidY(line.area) - height / 2, kCaretWidth, height));
    }
    if (leftView_) {
        leftView_->setHidden(!_showsView(leftViewMode));
        leftView_->setFrame(leftViewRectForBounds(bounds()));
    }
    if (rightView_) {
        rightView_->setHidden(!_showsView(rightViewMode));
        rightView_->setFrame(rightViewRectForBounds(bounds()));
    }
}

// Used by both layout and drawing, so the caret and the drawn text always agree.
UITextField::_Line UITextField::_line(const CGRect& bounds) const {
    const bool showsText = hasText();
    _Line line;
    line.area = showsText ? (editing_ ? editingRectForBounds(bounds) : textRectForBounds(bounds))
                          : placeholderRectForBounds(bounds);
    // While editing the end shows, where the caret is; otherwise the start.
    const bool fromEnd = showsText && editing_;
    if (showsText) {
        line.text = NSAttributedString(
            inSight(displayedText(), line.area.size.width, font_->pointSize(), fromEnd),
            _textAttributes());
    } else if (attributedPlaceholder_) {
        line.text = *attributedPlaceholder_;
    }
    // Laid out on one line at its own width, never wrapped, so nothing is cut at a break.
    const CGSize natural =
        TextLayoutEngine::current().sizeThatFits(line.text, {0, 0}, line.options);
    const CGFloat width = std::ceil(natural.width);
    const CGRect& area = line.area;
    // The caret after the text's logical end: at its left when it is written right to left.
    const CGFloat caretOffset = fromEnd ? TextLayoutEngine::current().caretX(
                                              line.text, line.options, line.text.string().size())
                                        : 0;
    CGFloat x = area.origin.x;
    // Text wider than the area is pinned to one edge; alignment only applies when the text fits.
    if (width > area.size.width) {
        // While editing, the side the caret stands at shows.
        x = fromEnd && caretOffset * 2 > width ? CGRectGetMaxX(area) - width : area.origin.x;
    } else {
        switch (alignmentOf(line.text, textAlignment)) {
            case NSTextAlignment::Center:
                x += (area.size.width - width) / 2;
                break;
            case NSTextAlignment::Right:
                x += area.size.width - width;
                break;
            default:
                break;
        }
    }
    const CGFloat height = std::min<CGFloat>(natural.height, area.size.height);
    // A little room past the text, so its measured width lays it out on one line.
    line.rect = CGRectMake(x, CGRectGetMidY(area) - height / 2, width + 2, height);
    // The caret never goes past the right end of the laid-out text.
    line.caretX = x + std::min(caretOffset, width);
    return line;
}

// The given rect serves as the bounds; drawing is clipped horizontally to the text area, so text
// scrolled past either side stays off the side views.
void UITextField::drawRect(const CGRect& rect, CGContext& context) {
    if (!hasText() && !attributedPlaceholder_) {
        return;
    }
    const _Line line = _line(rect);
    context.saveGState();
    context.clipToRect(
        CGRectMake(line.area.origin.x, rect.origin.y, line.area.size.width, rect.size.height));
    context.drawAttributedString(line.text, line.rect, line.options);
    context.restoreGState();
}
