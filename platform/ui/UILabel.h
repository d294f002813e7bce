#pragma once

#include <optional>
#include <string>

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIView.h"

// Shows text: plain text in the label's font, colour and alignment, or attributed text. Setting
// the font, colour, alignment or line-break mode applies it over the whole text, as on the
// platform; a label takes no touches unless told to.
class UILabel : public UIView {
  public:
    explicit UILabel(const CGRect& frame = CGRectZero);

    std::optional<std::string> text() const;
    void setText(const std::optional<std::string>& text);
    // The text as drawn, with every attribute; nothing when there is no text.
    const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(const std::optional<NSAttributedString>& text);

    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode);

    // 0 for as many lines as the text needs.
    int numberOfLines = 1;
    // The width a multi-line label wraps at for its intrinsic size (0: its current width).
    CGFloat preferredMaxLayoutWidth = 0;

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    // The text, centred vertically in the bounds.
    void drawRect(const CGRect& rect, CGContext& context) override;

  private:
    NSTextAttributes _labelAttributes() const;
    // Applies `change` to the attributes of every run of the text.
    void _updateRuns(const std::function<void(NSTextAttributes&)>& change);
    TextLayoutOptions _layoutOptions() const { return {numberOfLines, lineBreakMode_}; }

    std::optional<NSAttributedString> attributedText_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_ = UIColor::blackColor();
    NSTextAlignment textAlignment_ = NSTextAlignment::Natural;
    NSLineBreakMode lineBreakMode_ = NSLineBreakMode::ByTruncatingTail;
};
