#pragma once

#include <memory>

#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

// A text field whose placeholder floats up as a small label above the text once there is text,
// and sinks back when the text is emptied. The label shows in its active colour while the field
// is being edited. Moving it is animated (a fade and a slide) while the field is first
// responder, or always with animateEvenIfNotFirstResponder; otherwise it moves at once.
class FloatLabelTextField : public UITextField {
  public:
    explicit FloatLabelTextField(const CGRect& frame = CGRectZero);

    const std::shared_ptr<UILabel>& floatingLabel() const { return floatingLabel_; }

    const std::shared_ptr<UIFont>& floatingLabelFont() const { return floatingLabelFont_; }
    void setFloatingLabelFont(std::shared_ptr<UIFont> font);
    const std::shared_ptr<UIColor>& floatingLabelTextColor() const {
        return floatingLabelTextColor_;
    }
    void setFloatingLabelTextColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& floatingLabelActiveTextColor() const {
        return floatingLabelActiveTextColor_;
    }
    void setFloatingLabelActiveTextColor(std::shared_ptr<UIColor> color);

    // Space above the label.
    CGFloat floatingLabelYPadding = 0;
    bool animateEvenIfNotFirstResponder = false;
    bool alwaysShowFloatingLabel = false;
    static constexpr double floatingLabelShowAnimationDuration = 0.3;
    static constexpr double floatingLabelHideAnimationDuration = 0.3;

    bool isFloatingLabelShown() const { return labelShown_; }

    void setAttributedPlaceholder(const std::optional<NSAttributedString>& placeholder) override;
    // The text sits below the label while the label is up.
    CGRect textRectForBounds(const CGRect& bounds) const override;
    CGRect editingRectForBounds(const CGRect& bounds) const override;
    void layoutSubviews() override;

  protected:
    void _didBecomeFirstResponder() override;
    void _didResignFirstResponder() override;
    void _textDidChange() override;

  private:
    void _updateLabel();
    void _applyLabelColor();
    CGFloat _labelHeight() const;
    CGRect _labelFrame(bool shown) const;

    std::shared_ptr<UILabel> floatingLabel_;
    std::shared_ptr<UIFont> floatingLabelFont_;
    std::shared_ptr<UIColor> floatingLabelTextColor_;
    std::shared_ptr<UIColor> floatingLabelActiveTextColor_;
    bool labelShown_ = false;
};
