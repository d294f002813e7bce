/*
 * Maps a value between the minimum and maximum to a thumb's place on a centred track, and turns
 * touches back into values. The thumb's rectangle comes from thumbRectForBounds over
 * trackRectForBounds, and drawing, the touch-down hit test and thumbCenterForValue all go through
 * that one computation. A touch begins tracking only near the thumb; it records where on the thumb
 * the finger landed and the value at that moment, and each later move turns the finger's x back
 * into a value along the same travel. Images are looked up per control state, falling back to the
 * normal state's.
 */
#include "platform/ui/UISlider.h"

#include <algorithm>

#include "platform/ui/CGContext.h"

namespace {
constexpr CGFloat kThumbSize = 28;
constexpr CGFloat kTrackHeight = 2;
// A finger this close to the thumb still takes it.
constexpr CGFloat kThumbTouchSlop = 10;
}  // namespace

UISlider::UISlider(const CGRect& frame) : UIControl(frame) {}

void UISlider::setValue(CGFloat value, bool /*animated*/) {
    // The upper bound is never below the lower one, as std::clamp requires. The animated flag is
    // ignored, and the view is only marked for layout.
    value_ = std::clamp(value, minimumValue_, std::max(minimumValue_, maximumValue_));
    setNeedsLayout();
}

void UISlider::setMinimumValue(CGFloat value) {
    // Raising the minimum past the maximum drags the maximum along, so the range never inverts:
    // with 0..1, setMinimumValue(5) gives 5..5 and the value is clamped to 5.
    minimumValue_ = value;
    maximumValue_ = std::max(maximumValue_, value);
    setValue(value_);
}

void UISlider::setMaximumValue(CGFloat value) {
    maximumValue_ = value;
    // The mirror case: with 0..1, setMaximumValue(-2) gives -2..-2 and the value becomes -2.
    minimumValue_ = std::min(minimumValue_, value);
    setValue(value_);
}

std::shared_ptr<UIImage> UISlider::_imageForState(const ImagesByState& images,
                                                  UIControlState state) {
    // The state must match exactly as one key, and an entry holding null counts as absent, so the
    // lookup falls back to the normal state's image.
    if (const auto found = images.find(state); found != images.end() && found->second) {
        return found->second;
    }
    const auto normal = images.find(UIControlStateNormal);
    // Null when no normal image was set, or when a null was stored for it.
    return normal != images.end() ? normal->second : nullptr;
}

void UISlider::setThumbImage(std::shared_ptr<UIImage> image, UIControlState state) {
    thumbImages_[state] = std::move(image);
}

std::shared_ptr<UIImage> UISlider::thumbImageForState(UIControlState state) const {
    return _imageForState(thumbImages_, state);
}

void UISlider::setMinimumTrackImage(std::shared_ptr<UIImage> image, UIControlState state) {
    minimumTrackImages_[state] = std::move(image);
}

std::shared_ptr<UIImage> UISlider::minimumTrackImageForState(UIControlState state) const {
    return _imageForState(minimumTrackImages_, state);
}

void UISlider::setMaximumTrackImage(std::shared_ptr<UIImage> image, UIControlState state) {
    maximumTrackImages_[state] = std::move(image);
}

std::shared_ptr<UIImage> UISlider::maximumTrackImageForState(UIControlState state) const {
    return _imageForState(maximumTrackImages_, state);
}

CGSize UISlider::_thumbSize() const {
    const auto image = currentThumbImage();
    // The thumb image's size, when there is one, sets both the touch target and the travel in
    // place of the 28 by 28 default.
    return image ? image->size() : CGSize{kThumbSize, kThumbSize};
}

CGRect UISlider::trackRectForBounds(const CGRect& bounds) const {
    return CGRectMake(bounds.origin.x, CGRectGetMidY(bounds) - kTrackHeight / 2, bounds.size.width,
                      kTrackHeight);
}

CGRect UISlider::thumbRectForBounds(const CGRect& bounds, const CGRect& trackRect,
                                    CGFloat value) const {
    const CGSize thumb = _thumbSize();
    const CGFloat span = maximumValue_ - minimumValue_;
    // A zero or negative span (minimum equals maximum) puts the thumb at the track's start instead
    // of dividing by zero.
    const CGFloat fraction = span > 0 ? (value - minimumValue_) / span : 0;
    // The thumb's leading edge travels the track's width minus its own, so it never overhangs.
    // Width 200 and thumb 28 give travel 172; value 0.5 in 0..1 puts its x at 86 and its centre at
    // 100.
    const CGFloat travel = std::max<CGFloat>(trackRect.size.width - thumb.width, 0);
    return CGRectMake(trackRect.origin.x + fraction * travel,
                      CGRectGetMidY(bounds) - thumb.height / 2, thumb.width, thumb.height);
}

CGPoint UISlider::thumbCenterForValue(CGFloat value) const {
    const CGRect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value);
    return {CGRectGetMidX(thumb), CGRectGetMidY(thumb)};
}

CGSize UISlider::sizeThatFits(CGSize size) const {
    // Keeps the proposed width; the height is at least 31 points, or the thumb's height if taller.
    return {size.width, std::max<CGFloat>(31, _thumbSize().height)};
}

bool UISlider::beginTrackingWithTouch(const UITouch& touch, const UIEvent& event) {
    const CGPoint point = touch.locationInView(this);
    const CGRect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value_);
    // The slop grows a 28-point thumb into a 48 by 48 target; a touch elsewhere on the slider is
    // refused and does not track.
    if (!CGRectContainsPoint(CGRectInset(thumb, -kThumbTouchSlop, -kThumbTouchSlop), point)) {
        return false;
    }
    // Kept so that the thumb does not jump under the finger: a finger landing 5 points right of
    // the centre stays 5 points right of it while dragging.
    grabOffset_ = point.x - CGRectGetMidX(thumb);
    valueAtTouchDown_ = value_;
    // A continuous slider reports at touch-down even though the value has not changed yet.
    if (continuous) {
        sendActionsForControlEvents(UIControlEventValueChanged, &event);
    }
    return true;
}

void UISlider::_followTouch(const UITouch& touch) {
    const CGRect track = trackRectForBounds(bounds());
    const CGFloat thumbWidth = _thumbSize().width;
    const CGFloat travel = track.size.width - thumbWidth;
    // Undoes the grab offset, then finds the thumb's leading edge along the travel. With the track
    // at 0 and 200 wide, a 28-point thumb and a finger at 105 grabbed 5 right of centre: (100 - 0
    // - 14) / 172 = 0.5.
    const CGFloat centre = touch.locationInView(this).x - grabOffset_;
    const CGFloat fraction =
        travel > 0 ? std::clamp((centre - track.origin.x - thumbWidth / 2) / travel, 0.0, 1.0) : 0;
    setValue(minimumValue_ + fraction * (maximumValue_ - minimumValue_));
}

bool UISlider::continueTrackingWithTouch(const UITouch& touch, const UIEvent& event) {
    _followTouch(touch);
    if (continuous) {
        sendActionsForControlEvents(UIControlEventValueChanged, &event);
    }
    return true;
}

void UISlider::endTrackingWithTouch(const UITouch& touch, const UIEvent& event) {
    _followTouch(touch);
    // A slider that is not continuous reports only when the release leaves a value different from
    // the one at touch-down.
    if (continuous || value_ != valueAtTouchDown_) {
        sendActionsForControlEvents(UIControlEventValueChanged, &event);
    }
}

// The value is not restored: it stays wherever the last move left it.
void UISlider::cancelTrackingWithEvent(const UIEvent& event) {
    if (continuous) {
        sendActionsForControlEvents(UIControlEventValueChanged, &event);
    }
}

void UISlider::drawRect(const CGRect& rect, CGContext& context) {
    const CGRect track = trackRectForBounds(rect);
    const CGRect thumb = thumbRectForBounds(rect, track, value_);
    // The track splits at the thumb's centre; the max with zero keeps both widths from going
    // negative.
    const CGFloat split = CGRectGetMidX(thumb);
    const CGRect played =
        CGRectMake(track.origin.x, track.origin.y, std::max<CGFloat>(split - track.origin.x, 0),
                   track.size.height);
    const CGRect remaining =
        CGRectMake(split, track.origin.y, std::max<CGFloat>(CGRectGetMaxX(track) - split, 0),
                   track.size.height);
    if (const auto image = minimumTrackImageForState(state())) {
        context.drawImage(*image, played);
    } else {
        context.fillRect(played, *(minimumTrackTintColor ? minimumTrackTintColor : tintColor()));
    }
    if (const auto image = maximumTrackImageForState(state())) {
        context.drawImage(*image, remaining);
    } else {
        // With no image and no colour, the unplayed part is light grey (white 0.72).
        context.fillRect(remaining, *(maximumTrackTintColor ? maximumTrackTintColor
                                                            : UIColor::colorWithWhite(0.72, 1)));
    }
    // The thumb is drawn last so it covers the split between the two parts of the track.
    if (const auto image = currentThumbImage()) {
        context.drawImage(*image, thumb);
    } else {
        context.fillPath(CGPath::ellipseInRect(thumb),
                         *(thumbTintColor ? thumbTintColor : UIColor::whiteColor()),
                         CGPathFillRule::Winding);
    }
}
