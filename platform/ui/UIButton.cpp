/*
 * Keeps titles, attributed titles, title colours, images and background images in per-state maps,
 * and resolves each lookup by falling back to the normal state. Every setter, and every state
 * change, calls _refreshContent, which pushes the resolved values into the title label and image
 * view and asks for layout. layoutSubviews then places the image and the title side by side in the
 * inset content area. sizeThatFits and drawRect work from the same resolved values, and also from
 * the background image.
 */
#include "platform/ui/UIButton.h"

#include <algorithm>

namespace {

// Where a piece of `size` goes along one axis of `span` (from `origin`, `length` long).
CGFloat placed(CGFloat origin, CGFloat length, CGFloat size, int alignment) {
    // A value of -1 puts the piece at the start and 1 at the end; anything else centres it.
    // Example: origin 10, length 100, size 40 gives 10, 70 or 40.
    switch (alignment) {
        case -1:
            return origin;
        case 1:
            return origin + length - size;
        default:
            return origin + (length - size) / 2;
    }
}

}  // namespace

UIButton::UIButton(const CGRect& frame)
    : UIControl(frame),
      titleLabel_(std::make_shared<UILabel>()),
      imageView_(std::make_shared<UIImageView>()) {
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    // The image view is added first, so the title label is drawn above it.
    addSubview(imageView_);
    addSubview(titleLabel_);
    _refreshContent();
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
    auto button = std::make_shared<UIButton>();
    // The type is set after construction, so content is refreshed again: a System button's default
    // title colour differs from a Custom one's.
    button->buttonType_ = type;
    button->_refreshContent();
    return button;
}

template <typename Value>
Value UIButton::_forState(const std::map<unsigned, Value>& values, UIControlState state) {
    const auto found = values.find(state);
    // The lookup uses the exact state value. A state stored with an empty value, such as nullopt
    // or a null pointer, counts as unset and falls through to the normal state.
    if (found != values.end() && found->second) {
        return found->second;
    }
    const auto normal = values.find(UIControlStateNormal);
    // With no normal value either, the result is an empty value.
    return normal != values.end() ? normal->second : Value{};
}

void UIButton::setTitle(const std::optional<std::string>& title, UIControlState state) {
    titles_[state] = title;
    _refreshContent();
}

std::optional<std::string> UIButton::titleForState(UIControlState state) const {
    return _forState(titles_, state);
}

void UIButton::setAttributedTitle(const std::optional<NSAttributedString>& title,
                                  UIControlState state) {
    attributedTitles_[state] = title;
    _refreshContent();
}

std::optional<NSAttributedString> UIButton::attributedTitleForState(UIControlState state) const {
    return _forState(attributedTitles_, state);
}

void UIButton::setTitleColor(std::shared_ptr<UIColor> color, UIControlState state) {
    titleColors_[state] = std::move(color);
    _refreshContent();
}

std::shared_ptr<UIColor> UIButton::titleColorForState(UIControlState state) const {
    if (auto color = _forState(titleColors_, state)) {
        return color;
    }
    // Used when neither the state nor normal has a colour: System buttons take the tint colour and
    // Custom buttons white.
    return buttonType_ == UIButtonType::System ? tintColor() : UIColor::whiteColor();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state) {
    images_[state] = std::move(image);
    _refreshContent();
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const {
    return _forState(images_, state);
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
    backgroundImages_[state] = std::move(image);
    _refreshContent();
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
    return _forState(backgroundImages_, state);
}

void UIButton::_stateDidChange() {
    _refreshContent();
}

void UIButton::_refreshContent() {
    const UIControlState current = state();
    // An attributed title wins over the plain title, and the title colour is not applied in that
    // case.
    if (const auto attributed = attributedTitleForState(current)) {
        titleLabel_->setAttributedText(attributed);
    } else {
        titleLabel_->setText(titleForState(current));
        titleLabel_->setTextColor(titleColorForState(current));
    }
    imageView_->setImage(imageForState(current));
    // The image is dimmed to half opacity only while disabled and only if adjustsImageWhenDisabled
    // is set.
    const bool dimmed = !isEnabled() && adjustsImageWhenDisabled;
    imageView_->setAlpha(dimmed ? 0.5 : 1);
    setNeedsLayout();
}

void UIButton::layoutSubviews() {
    UIControl::layoutSubviews();
    const CGRect content = UIEdgeInsetsInsetRect(bounds(), contentEdgeInsets);
    const auto image = imageView_->image();
    const CGSize imageSize = image ? image->size() : CGSizeZero;
    // The title is measured against the content width with no height limit.
    const CGSize titleSize = titleLabel_->sizeThatFits({content.size.width, 0});
    // Centre and Fill both map to 0. Fill is told apart through the flags below.
    const int horizontal =
        contentHorizontalAlignment == UIControlContentHorizontalAlignment::Left    ? -1
        : contentHorizontalAlignment == UIControlContentHorizontalAlignment::Right ? 1
                                                                                   : 0;
    const int vertical = contentVerticalAlignment == UIControlContentVerticalAlignment::Top ? -1
                         : contentVerticalAlignment == UIControlContentVerticalAlignment::Bottom
                             ? 1
                             : 0;
    const bool fillWidth = contentHorizontalAlignment == UIControlContentHorizontalAlignment::Fill;
    const bool fillHeight = contentVerticalAlignment == UIControlContentVerticalAlignment::Fill;

    // The image and the title side by side, the pair placed by the alignment; each moved by
    // its own insets.
    const CGFloat pairWidth = imageSize.width + titleSize.width;
    // Example: content x 0, width 200, image 20 wide, title 60 wide, centred. The pair is 80 wide,
    // so it starts at 60.
    const CGFloat start = placed(content.origin.x, content.size.width, pairWidth, horizontal);
    CGRect imageFrame = {{start, 0}, imageSize};
    // Fill stretches the image across the content only when there is no title text.
    if (fillWidth && !titleLabel_->text()) {
        imageFrame.origin.x = content.origin.x;
        imageFrame.size.width = content.size.width;
    }
    if (fillHeight) {
        imageFrame.origin.y = content.origin.y;
        imageFrame.size.height = content.size.height;
    } else {
        imageFrame.origin.y =
            placed(content.origin.y, content.size.height, imageSize.height, vertical);
    }
    // The image insets are applied after placement, so they shift or shrink the placed frame.
    imageView_->setFrame(UIEdgeInsetsInsetRect(imageFrame, imageEdgeInsets));

    // The title keeps to what is left of the content beside the image, less its insets.
    const CGRect region =
        UIEdgeInsetsInsetRect({{content.origin.x + imageSize.width, content.origin.y},
                               {content.size.width - imageSize.width, content.size.height}},
                              titleEdgeInsets);
    CGRect titleFrame;
    // Clamped at zero so a region narrower than nothing still gives a usable width.
    titleFrame.size.width =
        std::max(0.0, fillWidth ? region.size.width : std::min(titleSize.width, region.size.width));
    titleFrame.size.height = fillHeight ? region.size.height : titleSize.height;
    // When centred, the title follows the image and moves by half the difference of its left and
    // right insets. Example: left 10 and right 0 move it 5 to the right of start + image width.
    titleFrame.origin.x =
        horizontal != 0 || fillWidth
            ? placed(region.origin.x, region.size.width, titleFrame.size.width, horizontal)
            : start + imageSize.width + (titleEdgeInsets.left - titleEdgeInsets.right) / 2;
    titleFrame.origin.y =
        placed(region.origin.y, region.size.height, titleFrame.size.height, vertical);
    titleLabel_->setFrame(titleFrame);
}

// The proposed size is ignored. Example: image 20×20, title 60×18, content insets of 5 on every
// side give 90×30, which a larger background image can only enlarge.
CGSize UIButton::sizeThatFits(CGSize /*size*/) const {
    const auto image = imageView_->image();
    const CGSize imageSize = image ? image->size() : CGSizeZero;
    const CGSize titleSize = titleLabel_->sizeThatFits(CGSizeZero);
    CGSize size = {
        imageSize.width + titleSize.width + contentEdgeInsets.left + contentEdgeInsets.right,
        std::max(imageSize.height, titleSize.height) + contentEdgeInsets.top +
            contentEdgeInsets.bottom};
    if (const auto background = currentBackgroundImage()) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    return size;
}

CGSize UIButton::intrinsicContentSize() const {
    return sizeThatFits(CGSizeZero);
}

// Only the background is drawn here; the image and the title are subviews. The graphics state is
// saved so the half alpha does not leak into later drawing.
void UIButton::drawRect(const CGRect& rect, CGContext& context) {
    const auto background = currentBackgroundImage();
    if (!background) {
        return;
    }
    context.saveGState();
    if (!isEnabled() && adjustsImageWhenDisabled) {
        context.setAlpha(0.5);
    }
    context.drawImage(*background, rect);
    context.restoreGState();
}
