/*
 * Floats the placeholder up as a small label. The placeholder's plain text is copied into a
 * subview label, which sits above the field's text area once the field has text (or always, if
 * asked), and the text rectangle shrinks beneath it. Focus changes recolour the label, and text
 * changes go through _updateLabel to show or hide it. labelShown_ is the flag that _labelFrame,
 * textRectForBounds and layoutSubviews all read to place the label and the text.
 */
#include "platform/ui/FloatLabelTextField.h"

#include <cmath>

FloatLabelTextField::FloatLabelTextField(const CGRect& frame)
    : UITextField(frame),
      floatingLabel_(std::make_shared<UILabel>()),
      floatingLabelFont_(UIFont::boldSystemFontOfSize(12)),
      floatingLabelTextColor_(UIColor::grayColor()) {
    // Starts hidden and half its height lower, which matches labelShown_ being false.
    floatingLabel_->setAlpha(0);
    floatingLabel_->setFont(floatingLabelFont_);
    floatingLabel_->setTextColor(floatingLabelTextColor_);
    addSubview(floatingLabel_);
    // Framed while its text is still empty; setAttributedPlaceholder re-frames it once there is
    // text.
    floatingLabel_->setFrame(_labelFrame(false));
}

void FloatLabelTextField::setFloatingLabelFont(std::shared_ptr<UIFont> font) {
    // A null font falls back to the same bold 12-point default as the constructor.
    floatingLabelFont_ = font ? std::move(font) : UIFont::boldSystemFontOfSize(12);
    floatingLabel_->setFont(floatingLabelFont_);
    // The label's height feeds the text rectangle, so layout must be redone.
    setNeedsLayout();
}

void FloatLabelTextField::setFloatingLabelTextColor(std::shared_ptr<UIColor> color) {
    floatingLabelTextColor_ = std::move(color);
    _applyLabelColor();
}

void FloatLabelTextField::setFloatingLabelActiveTextColor(std::shared_ptr<UIColor> color) {
    floatingLabelActiveTextColor_ = std::move(color);
    _applyLabelColor();
}

void FloatLabelTextField::_applyLabelColor() {
    // Without an active colour of its own, the label takes the field's tint while editing.
    const auto active = floatingLabelActiveTextColor_ ? floatingLabelActiveTextColor_ : tintColor();
    // Runs on each focus and text change, so the colour follows isEditing without the state being
    // stored.
    floatingLabel_->setTextColor(isEditing() ? active : floatingLabelTextColor_);
}

void FloatLabelTextField::setAttributedPlaceholder(
    const std::optional<NSAttributedString>& placeholder) {
    UITextField::setAttributedPlaceholder(placeholder);
    // Only the plain string is used; the placeholder's attributes give way to the label's own font
    // and colour.
    floatingLabel_->setText(placeholder ? std::optional(placeholder->string()) : std::nullopt);
    floatingLabel_->setFont(floatingLabelFont_);
    _applyLabelColor();
    floatingLabel_->setFrame(_labelFrame(labelShown_));
}

CGFloat FloatLabelTextField::_labelHeight() const {
    // A zero size asks for the label's natural size; it is rounded up so the text rectangle lands
    // on whole points.
    return std::ceil(floatingLabel_->sizeThatFits(CGSizeZero).height);
}

CGRect FloatLabelTextField::_labelFrame(bool shown) const {
    const CGRect text = UITextField::textRectForBounds(bounds());
    const CGFloat height = _labelHeight();
    // Never wider than the text rectangle, and aligned to its left edge.
    const CGFloat width = std::min(floatingLabel_->sizeThatFits(CGSizeZero).width, text.size.width);
    // Hidden, it waits half its height lower, where it slides up from.
    const CGFloat y = floatingLabelYPadding + (shown ? 0 : height / 2);
    return CGRectMake(text.origin.x, y, width, height);
}

CGRect FloatLabelTextField::textRectForBounds(const CGRect& bounds) const {
    CGRect rect = UITextField::textRectForBounds(bounds);
    // With padding 4 and a label 15 high, the text moves down 19 and loses 19 of height, floored
    // at zero.
    if (labelShown_ && floatingLabel_->text()) {
        const CGFloat top = floatingLabelYPadding + _labelHeight();
        // The text keeps to the space under the label, centred there.
        rect.origin.y += top;
        rect.size.height = std::max<CGFloat>(rect.size.height - top, 0);
    }
    return rect;
}

CGRect FloatLabelTextField::editingRectForBounds(const CGRect& bounds) const {
    // Editing uses the same reduced rectangle, so the text stays put when focus changes.
    return textRectForBounds(bounds);
}

void FloatLabelTextField::layoutSubviews() {
    UITextField::layoutSubviews();
    // Runs after the base layout, so the label follows bounds changes in its current shown or
    // hidden position.
    floatingLabel_->setFrame(_labelFrame(labelShown_));
}

void FloatLabelTextField::_didBecomeFirstResponder() {
    UITextField::_didBecomeFirstResponder();
    _applyLabelColor();
}

void FloatLabelTextField::_didResignFirstResponder() {
    UITextField::_didResignFirstResponder();
    _applyLabelColor();
}

void FloatLabelTextField::_textDidChange() {
    _updateLabel();
}

void FloatLabelTextField::_updateLabel() {
    _applyLabelColor();
    // Visibility depends on text or alwaysShowFloatingLabel, not on focus; the colour above is
    // refreshed even when visibility stays the same.
    const bool show = alwaysShowFloatingLabel || hasText();
    if (show == labelShown_) {
        return;
    }
    labelShown_ = show;
    // The closure holds its own copy of the pointer and a target frame computed now, so the
    // animation reads none of the field's state later.
    const auto label = floatingLabel_;
    const CGRect target = _labelFrame(show);
    const auto move = [label, target, show] {
        label->setAlpha(show ? 1 : 0);
        label->setFrame(target);
    };
    // Showing eases out and hiding eases in; BeginFromCurrentState lets a reversal start from
    // wherever an unfinished move has got to.
    if (isFirstResponder() || animateEvenIfNotFirstResponder) {
        UIView::animate(
            show ? floatingLabelShowAnimationDuration : floatingLabelHideAnimationDuration, 0,
            UIViewAnimationOptionBeginFromCurrentState |
                (show ? UIViewAnimationOptionCurveEaseOut : UIViewAnimationOptionCurveEaseIn),
            move, nullptr);
    } else {
        move();
    }
    // labelShown_ changed, so the text rectangle must be recomputed.
    setNeedsLayout();
}
