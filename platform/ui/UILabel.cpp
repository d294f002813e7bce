/*
 * Shows text held as an optional attributed string, which is the one store of what is drawn.
 * setText builds that string from the label's font, colour, alignment and line-break mode, while
 * setAttributedText copies the first run's attributes back into those properties. Each style
 * setter stores its value and then rewrites every run through _updateRuns, so the style covers the
 * whole text. Sizing and drawing measure through TextLayoutEngine with numberOfLines and the
 * line-break mode.
 */
#include "platform/ui/UILabel.h"

#include <cmath>

// The default font is the 17-point system font, and touches pass through the label.
UILabel::UILabel(const CGRect& frame) : UIView(frame), font_(UIFont::systemFontOfSize(17)) {
    userInteractionEnabled = false;
}

std::optional<std::string> UILabel::text() const {
    if (!attributedText_) {
        return std::nullopt;
    }
    return attributedText_->string();
}

// An empty optional clears the text. Otherwise every character gets the label's current
// attributes, which may have come from earlier attributed text.
void UILabel::setText(const std::optional<std::string>& text) {
    if (!text) {
        attributedText_.reset();
    } else {
        attributedText_ = NSAttributedString(*text, _labelAttributes());
    }
    setNeedsLayout();
}

void UILabel::setAttributedText(const std::optional<NSAttributedString>& text) {
    attributedText_ = text;
    // Text with no runs leaves the label's properties as they were.
    if (text && !text->runs().empty()) {
        // The label's own properties follow the start of the text.
        const NSTextAttributes first = text->runs().front().attributes;
        if (first.font) {
            font_ = first.font;
        }
        if (first.foregroundColor) {
            textColor_ = first.foregroundColor;
        }
        if (first.paragraphStyle) {
            textAlignment_ = first.paragraphStyle->alignment;
            lineBreakMode_ = first.paragraphStyle->lineBreakMode;
        }
    }
    setNeedsLayout();
}

void UILabel::setFont(std::shared_ptr<UIFont> font) {
    // A null font falls back to the 17-point system font, as a null colour falls back to black in
    // setTextColor.
    font_ = font ? std::move(font) : UIFont::systemFontOfSize(17);
    _updateRuns([this](NSTextAttributes& attributes) { attributes.font = font_; });
}

void UILabel::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = color ? std::move(color) : UIColor::blackColor();
    _updateRuns([this](NSTextAttributes& attributes) { attributes.foregroundColor = textColor_; });
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    textAlignment_ = alignment;
    _updateRuns([alignment](NSTextAttributes& attributes) {
        // A run without a paragraph style gets a default one first, so setting one field keeps the
        // other fields of any style the run already has.
        attributes.paragraphStyle = attributes.paragraphStyle.value_or(NSParagraphStyle{});
        attributes.paragraphStyle->alignment = alignment;
    });
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    _updateRuns([mode](NSTextAttributes& attributes) {
        attributes.paragraphStyle = attributes.paragraphStyle.value_or(NSParagraphStyle{});
        attributes.paragraphStyle->lineBreakMode = mode;
    });
}

NSTextAttributes UILabel::_labelAttributes() const {
    NSTextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = textColor_;
    NSParagraphStyle paragraph;
    paragraph.alignment = textAlignment_;
    paragraph.lineBreakMode = lineBreakMode_;
    attributes.paragraphStyle = paragraph;
    return attributes;
}

// Rebuilds the text from its string with each run's range and changed attributes, so run
// boundaries stay as they were; without text nothing changes.
void UILabel::_updateRuns(const std::function<void(NSTextAttributes&)>& change) {
    if (!attributedText_) {
        return;
    }
    NSMutableAttributedString updated(attributedText_->string());
    for (const auto& run : attributedText_->runs()) {
        NSTextAttributes attributes = run.attributes;
        change(attributes);
        updated.setAttributes(attributes, run.range);
    }
    attributedText_ = updated;
    setNeedsLayout();
}

CGSize UILabel::sizeThatFits(CGSize size) const {
    if (!attributedText_ || attributedText_->length() == 0) {
        return CGSizeZero;
    }
    // A one-line label is measured at unbounded width (0); a multi-line one wraps at the width
    // given. Sizes round up to whole points, for example 41.2 to 42.
    const CGSize fitting = TextLayoutEngine::current().sizeThatFits(
        *attributedText_, {numberOfLines == 1 ? 0 : size.width, 0}, _layoutOptions());
    return {std::ceil(fitting.width), std::ceil(fitting.height)};
}

CGSize UILabel::intrinsicContentSize() const {
    // A positive preferredMaxLayoutWidth wins; otherwise the current width is used as the wrap
    // width.
    const CGFloat width =
        preferredMaxLayoutWidth > 0 ? preferredMaxLayoutWidth : bounds().size.width;
    return sizeThatFits({width, 0});
}

void UILabel::drawRect(const CGRect& rect, CGContext& context) {
    if (!attributedText_ || attributedText_->length() == 0) {
        return;
    }
    const CGSize fitting =
        TextLayoutEngine::current().sizeThatFits(*attributedText_, rect.size, _layoutOptions());
    const CGFloat height = std::min(fitting.height, rect.size.height);
    const CGRect textRect = {{rect.origin.x, rect.origin.y + (rect.size.height - height) / 2},
                             {rect.size.width, height}};
    context.drawAttributedString(*attributedText_, textRect, _layoutOptions());
}
