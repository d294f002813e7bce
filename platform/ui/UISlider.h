#pragma once

#include <map>
#include <memory>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIImage.h"

// A value between a minimum and a maximum, set by dragging a thumb along a track. A touch that
// lands on the thumb drags it; a continuous slider sends value-changed at the touch's start,
// at each move and at its end or cancellation (the action can read the phase from the event),
// one that is not continuous only at the end, when the value changed.
class UISlider : public UIControl {
  public:
    explicit UISlider(const CGRect& frame = CGRectZero);

    CGFloat value() const { return value_; }
    // Clamped to the range; sends nothing.
    void setValue(CGFloat value, bool animated = false);
    CGFloat minimumValue() const { return minimumValue_; }
    void setMinimumValue(CGFloat value);
    CGFloat maximumValue() const { return maximumValue_; }
    void setMaximumValue(CGFloat value);
    bool continuous = true;

    // Images per state; a state without its own shows the normal state's.
    void setThumbImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> thumbImageForState(UIControlState state) const;
    void setMinimumTrackImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> minimumTrackImageForState(UIControlState state) const;
    void setMaximumTrackImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> maximumTrackImageForState(UIControlState state) const;
    std::shared_ptr<UIImage> currentThumbImage() const { return thumbImageForState(state()); }

    // Without images: the played part in the tint colour, the rest light grey, a white thumb.
    std::shared_ptr<UIColor> minimumTrackTintColor;
    std::shared_ptr<UIColor> maximumTrackTintColor;
    std::shared_ptr<UIColor> thumbTintColor;

    // The track: 2 points high, centred, across the bounds.
    virtual CGRect trackRectForBounds(const CGRect& bounds) const;
    // The thumb for `value`: its centre travels the track so that the thumb stays on it.
    virtual CGRect thumbRectForBounds(const CGRect& bounds, const CGRect& trackRect,
                                      CGFloat value) const;
    // The thumb's centre for a value, in bounds coordinates (where a finger takes it).
    CGPoint thumbCenterForValue(CGFloat value) const;

    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(const CGRect& rect, CGContext& context) override;

  protected:
    bool beginTrackingWithTouch(const UITouch& touch, const UIEvent& event) override;
    bool continueTrackingWithTouch(const UITouch& touch, const UIEvent& event) override;
    void endTrackingWithTouch(const UITouch& touch, const UIEvent& event) override;
    void cancelTrackingWithEvent(const UIEvent& event) override;

  private:
    using ImagesByState = std::map<unsigned, std::shared_ptr<UIImage>>;
    static std::shared_ptr<UIImage> _imageForState(const ImagesByState& images,
                                                   UIControlState state);
    CGSize _thumbSize() const;
    void _followTouch(const UITouch& touch);

    CGFloat value_ = 0;
    CGFloat minimumValue_ = 0;
    CGFloat maximumValue_ = 1;
    CGFloat valueAtTouchDown_ = 0;
    // From the thumb's centre to the finger, kept while dragging.
    CGFloat grabOffset_ = 0;
    ImagesByState thumbImages_;
    ImagesByState minimumTrackImages_;
    ImagesByState maximumTrackImages_;
};
