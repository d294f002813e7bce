#include "app/Views/QVLoadingAnimationView.h"

#include "platform/ui/CAAnimation.h"
#include "platform/ui/UIBezierPath.h"

// Runs the pulsing indicator. On the first start only, startAnimationWithColor builds an 80-point
// circle layer and begins pulsing. Each _pulse attaches the circle to the image view's layer, adds
// one scale-and-border animation and schedules itself again. stopAnimation cancels that schedule,
// detaches the circle and clears hasStarted, so the next start builds a fresh circle.
void QVLoadingAnimationView::startAnimationWithColor(const std::shared_ptr<UIColor>& color) {
    setHidden(false);
    // A second start only unhides the view; a different colour does not change the running
    // circle's border.
    if (hasStarted) {
        return;
    }
    hasStarted = true;
    circle = CAShapeLayer::layer();
    circle->path = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(0, 0, 80, 80)).CGPath();
    circle->fillColor = UIColor::clearColor();
    // 40,40 is the centre of the 80×80 area, since the oval is drawn from 0,0 to 80,80.
    circle->position = CGPointMake(40, 40);
    circle->borderColor = color;
    circle->borderWidth = 0;
    circle->cornerRadius = 40;
    if (const auto area = circleImageView.lock()) {
        // Layout runs first, so the area's bounds are its laid-out size before the circle copies
        // them.
        layoutIfNeeded();
        circle->bounds = area->bounds();
    }
    _pulse();
}

void QVLoadingAnimationView::_pulse() {
    const auto area = circleImageView.lock();
    if (!circle || !area) {
        return;
    }
    // Removing the circle before adding it keeps it in the area's layer only once across repeated
    // pulses.
    circle->removeFromSuperlayer();
    area->layer()->addSublayer(circle);

    // The disc starts at an eighth of its size with a 40-point border that fills its whole radius.
    // It ends at full size with no border, so a solid dot widens into a ring that thins away.
    auto scale = CABasicAnimation::animationWithKeyPath("transform.scale");
    scale->fromValue = CGFloat{0.125};
    scale->toValue = CGFloat{1};
    auto border = CABasicAnimation::animationWithKeyPath("borderWidth");
    border->fromValue = CGFloat{40};
    border->toValue = CGFloat{0};
    auto group = CAAnimationGroup::animation();
    group->animations = {scale, border};
    group->duration = pulseDuration;
    group->timingFunction = CAMediaTimingFunctionName::EaseInEaseOut;
    group->removedOnCompletion = false;
    group->fillMode = CAFillMode::Forwards;
    circle->addAnimation(group, "pulseAnimation" + circle->description());

    // The next pulse starts 0.9 s after this one, so 0.3 s after the 0.6 s animation ends. Because
    // the animation is not removed and fills forwards, the circle holds its end state, full size
    // with no border, in that gap.
    performSelector(&QVLoadingAnimationView::_pulse, pulseInterval);
}

void QVLoadingAnimationView::stopAnimation() {
    // Cancelling first stops an already scheduled pulse from attaching the circle again after it
    // is removed.
    cancelPreviousPerformRequestsWithTarget(this, &QVLoadingAnimationView::_pulse);
    if (circle) {
        circle->removeFromSuperlayer();
    }
    setHidden(true);
    hasStarted = false;
}
