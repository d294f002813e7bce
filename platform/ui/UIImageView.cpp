/*
 * Holds a still image and an optional frame sequence. startAnimating records the clock time and,
 * for a finite repeat count, schedules an end. displayedImage picks the frame from the time
 * elapsed, and drawRect draws whatever it returns.
 */
#include "platform/ui/UIImageView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/ui/UIScheduler.h"

UIImageView::UIImageView(const CGRect& frame) : UIView(frame) {
    userInteractionEnabled = false;
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIImageView(CGRect{CGPointZero, image ? image->size() : CGSizeZero}) {
    image_ = std::move(image);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    // The frame keeps its size; only layout is requested.
    setNeedsLayout();
}

double UIImageView::_cycleDuration() const {
    // Without a set duration, each frame gets a thirtieth of a second, so 15 frames give a 0.5 s
    // cycle.
    return animationDuration > 0 ? animationDuration
                                 : static_cast<double>(animationImages.size()) / 30.0;
}

void UIImageView::startAnimating() {
    // Cancels any end still pending from an earlier start, so the old timer cannot stop the new
    // run.
    stopAnimating();
    if (animationImages.empty()) {
        return;
    }
    animating_ = true;
    animationStart_ = Clock::current().now();
    if (animationRepeatCount > 0) {
        // Held weakly, so the scheduled end does nothing once the view is gone.
        std::weak_ptr<UIImageView> weakSelf = sharedAs<UIImageView>();
        animationEnd_ = UIScheduler::after(_cycleDuration() * animationRepeatCount,
                                           "image view frames end", [weakSelf] {
                                               if (const auto self = weakSelf.lock()) {
                                                   self->animationEnd_ = {};
                                                   self->animating_ = false;
                                               }
                                           });
    }
}

void UIImageView::stopAnimating() {
    animating_ = false;
    animationEnd_.cancel();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
    if (!animating_ || animationImages.empty()) {
        return image_;
    }
    const double cycle = _cycleDuration();
    const double elapsed = std::max(0.0, Clock::current().now() - animationStart_);
    if (cycle <= 0) {
        return animationImages.front();
    }
    const auto count = animationImages.size();
    // Picks the frame from the position in the cycle. With 4 frames, a 1 s cycle and 2.6 s
    // elapsed, 0.6 / 1 * 4 = 2.4, which gives frame 2. The min keeps rounding from reaching count.
    const auto index =
        std::min(count - 1, static_cast<std::size_t>(std::fmod(elapsed, cycle) / cycle * count));
    return animationImages[index];
}

CGSize UIImageView::sizeThatFits(CGSize /*size*/) const {
    return image_ ? image_->size() : CGSizeZero;
}

CGSize UIImageView::intrinsicContentSize() const {
    if (!image_) {
        return UIView::intrinsicContentSize();
    }
    return image_->size();
}

void UIImageView::drawRect(const CGRect& rect, CGContext& context) {
    if (const auto shown = displayedImage()) {
        context.drawImage(*shown, UIViewContentRect(shown->size(), rect, contentMode));
    }
}
