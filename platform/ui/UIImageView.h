#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Cancellation.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

// Shows an image placed by the content mode, or plays a list of frames: each frame shows for
// duration / frames seconds of the run loop's clock, repeated `animationRepeatCount` times
// (0: until stopped), after which the still image shows again. Takes no touches unless told to.
class UIImageView : public UIView {
  public:
    explicit UIImageView(const CGRect& frame = CGRectZero);
    explicit UIImageView(std::shared_ptr<UIImage> image);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);

    std::vector<std::shared_ptr<UIImage>> animationImages;
    // 0: a thirtieth of a second per frame.
    double animationDuration = 0;
    int animationRepeatCount = 0;
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The frame playing now, or the still image.
    std::shared_ptr<UIImage> displayedImage() const;

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void drawRect(const CGRect& rect, CGContext& context) override;

  private:
    double _cycleDuration() const;

    std::shared_ptr<UIImage> image_;
    bool animating_ = false;
    double animationStart_ = 0;
    Cancellation animationEnd_;
};
