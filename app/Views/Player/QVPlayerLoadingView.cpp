/*
 * Draws the player's start-up progress as two stroked ovals on the view's own layer: a whole back
 * ring, and a fore ring whose stroke end (or stroke start, in mode 1) moves. didBeginLoading
 * animates to 0.9 over 9 s and starts a 0.1 s timer that counts lastProgress up by 0.01 and posts
 * the stall notification once the count reaches 0.9. didFinishLoading stops the timer, animates to
 * 1 over 0.3 s and then fades the view out. sweep_ mirrors the running animation, so
 * displayedProgress can say at any moment where the ring stands; layout and each new animation
 * start from that value.
 */
#include "app/Views/Player/QVPlayerLoadingView.h"

#include <algorithm>
#include <numbers>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/UIBezierPath.h"

namespace {

// The view's opacity while shown. Every new load restores it after a fade to 0.
constexpr float kShownAlpha = 0.9f;

}  // namespace

std::shared_ptr<UIColor> QVPlayerLoadingView::loopBackgroundColor() const {
    return QVStyleHelper::playerTrackBarColor();
}

std::shared_ptr<UIColor> QVPlayerLoadingView::loopForegroundColor() const {
    return QVStyleHelper::pinkRedColor();
}

void QVPlayerLoadingView::_commonInit() {
    QVBaseView::_commonInit();
    _setup();
}

void QVPlayerLoadingView::_setup() {
    // This guard means a second call never adds a second pair of rings.
    if (hasSetup) {
        return;
    }
    hasSetup = true;
    setHidden(true);
    setAlpha(kShownAlpha);
    // Each ring is an oval stroked along the view's bounds and anchored at its top-left corner, so
    // its position is the view's origin. strokeStart and strokeEnd choose which part of the oval
    // is drawn.
    const auto makeRing = [this](const std::shared_ptr<UIColor>& color, double start, double end) {
        auto ring = CAShapeLayer::layer();
        ring->bounds = bounds();
        ring->anchorPoint = {0, 0};
        ring->position = {0, 0};
        ring->path = UIBezierPath::bezierPathWithOvalInRect(bounds()).CGPath();
        ring->stroke.lineWidth = borderThickness();
        ring->fillColor = UIColor::clearColor();
        ring->strokeColor = color;
        ring->strokeStart = start;
        ring->strokeEnd = end;
        layer()->addSublayer(ring);
        return ring;
    };
    loadingBackLayer_ = makeRing(loopBackgroundColor(), 0, 1);
    // The starting value is 0 in mode 0, so the stroke ends at 0 and nothing is drawn. In mode 1
    // it is 1. sweep_ holds the same value as a finished sweep, so displayedProgress reports it
    // until the first animation.
    const double empty = animationMode() == 1 ? 1 : 0;
    loadingForeLayer = makeRing(loopForegroundColor(), 0, empty);
    sweep_ = {empty, empty, 0, 0};
    // Turned a quarter back about its top-right corner, the ring's stroke starts at the top.
    loadingForeLayer->setAffineTransform(CGAffineTransformMakeRotation(-std::numbers::pi / 2));
    loadingForeLayer->anchorPoint = {1, 0};
}

void QVPlayerLoadingView::layoutSubviews() {
    QVBaseView::layoutSubviews();
    // One path serves every shape layer. It is rebuilt at the new bounds because the ovals were
    // drawn for the old ones.
    const auto path = UIBezierPath::bezierPathWithOvalInRect(bounds()).CGPath();
    for (const auto& sublayer : layer()->sublayers()) {
        sublayer->bounds = bounds();
        if (const auto ring = std::dynamic_pointer_cast<CAShapeLayer>(sublayer)) {
            ring->path = path;
        }
    }
    // Puts the fore ring's model stroke where the sweep stands at this moment.
    _showProgress(displayedProgress());
}

void QVPlayerLoadingView::willMoveToSuperview(UIView* newSuperview) {
    QVBaseView::willMoveToSuperview(newSuperview);
    // A ring taken off the screen stops counting: its timer would otherwise stall for nothing.
    if (!newSuperview) {
        progressTimer.reset();
        fadeOut_.cancel();
    }
}

void QVPlayerLoadingView::didBeginLoading() {
    // A fade still pending from the previous finish would hide a load that has just begun, so it
    // is cancelled and the view is shown again.
    fadeOut_.cancel();
    setHidden(false);
    setAlpha(kShownAlpha);
    // Any timer from an earlier load is dropped before the new one is scheduled, so only one timer
    // counts.
    progressTimer.reset();
    // 9 s is the same span the timer counts: 90 ticks of 0.1 s.
    applyAnimationForEndPoint(kStallProgress, kLoadingDuration);
    // These two steps leave lastProgress at 0, where the count starts.
    lastProgress = -kProgressPerTick;
    lastProgress += kProgressPerTick;
    // The repeating timer's block captures only a weak reference to the view.
    const std::weak_ptr<QVPlayerLoadingView> weak = sharedAs<QVPlayerLoadingView>();
    progressTimer = QVTimerToken(NSTimer::scheduledTimerWithTimeInterval(
        kTickInterval, true,
        weakly(weak, [](QVPlayerLoadingView& self, NSTimer&) { self._tick(); }),
        "QVPlayerLoadingView.progress"));
}

void QVPlayerLoadingView::_tick() {
    // The check comes before each step. The 90th tick reaches 0.9, so the stall is posted on the
    // 91st, about 9.1 s in. The timer is dropped first, so the stall is posted once.
    if (lastProgress >= kStallProgress - 1e-9) {
        progressTimer.reset();
        NSNotificationCenter::defaultCenter().postNotificationName(kQVPlayerLoadingViewDidStall,
                                                                   shared_from_this());
        return;
    }
    // Counted in whole ticks, so that adding 0.01 ninety times reaches 0.9 exactly.
    lastProgress = std::round((lastProgress + kProgressPerTick) * 100) / 100;
    // The ring follows the sweep's clock rather than lastProgress; the counter only decides when
    // the stall is posted.
    _showProgress(displayedProgress());
}

void QVPlayerLoadingView::didFinishLoading() {
    // With the timer stopped, a finished load can no longer post a stall.
    progressTimer.reset();
    // lastProgress ends at 1, past the stall point.
    lastProgress = 0.99;
    lastProgress += kProgressPerTick;
    applyAnimationForEndPoint(1, kFinishDuration);
    const std::weak_ptr<QVPlayerLoadingView> weak = sharedAs<QVPlayerLoadingView>();
    // After the 0.3 s sweep, the model stroke is set to its end and the alpha fades to 0 over
    // another 0.3 s. A new load or a removal from the superview cancels this through fadeOut_.
    fadeOut_ = RunLoop::main().performAfterDelay(
        kFinishDuration,
        weakly(weak,
               [](QVPlayerLoadingView& self) {
                   self._showProgress(self.displayedProgress());
                   UIView::animate(kFinishDuration, [&self] { self.setAlpha(0); });
               }),
        "QVPlayerLoadingView.fadeOut");
}

void QVPlayerLoadingView::applyAnimationForEndPoint(double endPoint, double duration) {
    // Without rings there is nothing to animate, and sweep_ is left as it was.
    if (!loadingForeLayer) {
        return;
    }
    // The old animation is removed first. from is still read from sweep_, so it reflects how far
    // that sweep had got.
    loadingForeLayer->removeAnimationForKey(kProgressAnimationKey);
    // A zero or negative duration jumps straight there: the sweep is recorded as already finished
    // at endPoint.
    if (duration <= 0) {
        sweep_ = {endPoint, endPoint, Clock::current().now(), 0};
        _showProgress(endPoint);
        return;
    }
    const bool emptying = animationMode() == 1;
    const double from = displayedProgress();
    // Mode 1 animates strokeStart and mode 0 animates strokeEnd, matching the property that
    // _showProgress sets.
    auto animation = CABasicAnimation::animationWithKeyPath(emptying ? "strokeStart" : "strokeEnd");
    animation->fromValue = CGFloat{from};
    animation->toValue = CGFloat{endPoint};
    animation->duration = duration;
    // The animation is kept after it ends, so the layer goes on showing endPoint until the next
    // animation replaces it under the same key.
    animation->fillMode = CAFillMode::Forwards;
    animation->removedOnCompletion = false;
    loadingForeLayer->addAnimation(animation, kProgressAnimationKey);
    // Example: a sweep from 0.3 to 0.9 over 9 s reports 0.3 + 0.6 × 1/3 = 0.5 after 3 s.
    sweep_ = {from, endPoint, Clock::current().now(), duration};
    _showProgress(from);
}

double QVPlayerLoadingView::displayedProgress() const {
    if (sweep_.duration <= 0) {
        return sweep_.to;
    }
    // Linear in time and clamped, so the value stays at `from` before the start and at `to` after
    // the sweep's end.
    const double done =
        std::clamp((Clock::current().now() - sweep_.start) / sweep_.duration, 0.0, 1.0);
    return sweep_.from + (sweep_.to - sweep_.from) * done;
}

void QVPlayerLoadingView::_showProgress(double progress) {
    if (!loadingForeLayer) {
        return;
    }
    // In mode 1 the start moves, so the ring shrinks as progress grows. In mode 0 the end moves,
    // so the ring grows.
    if (animationMode() == 1) {
        loadingForeLayer->strokeStart = progress;
    } else {
        loadingForeLayer->strokeEnd = progress;
    }
}
