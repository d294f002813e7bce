/*
 * Moves the content offset, which is the bounds origin, along three paths that share one frame
 * loop: direct sets, timed animations, and simulated drags that end in a fling. _runFrames
 * schedules one step per frame interval on the main run loop and stops when a step returns false
 * or a newer run begins. Every offset change goes through _setOffsetAndNotify, which tells the
 * delegate. A change of content size marks the offset for settling, and layout clamps it once no
 * finger, deceleration or animation is moving it.
 */
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIScheduler.h"

namespace {

// How far a fling carries on: the platform's normal deceleration loses 0.2 % of the speed per
// millisecond, which carries the content 0.499 s of its release speed further.
constexpr double kFlingProjection = 0.998 / (1 - 0.998) / 1000;

double easeOut(double t) {
    // Cubic ease-out: it starts fast and slows toward the end; at t = 0.5 it gives 0.875.
    return 1 - std::pow(1 - t, 3);
}

double easeInOut(double t) {
    // Cubic ease-in-out, symmetric about t = 0.5, where it gives 0.5; at t = 0.25 it gives 0.0625.
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

CGPoint interpolate(CGPoint from, CGPoint to, double progress) {
    return {from.x + (to.x - from.x) * progress, from.y + (to.y - from.y) * progress};
}

}  // namespace

UIScrollView::UIScrollView(const CGRect& frame) : UIView(frame) {
    setClipsToBounds(true);
}

UIScrollView::~UIScrollView() {
    _stopFrames();
}

void UIScrollView::setContentOffset(CGPoint offset) {
    // A drag under way goes on (its finger still holds the content); anything else stops.
    if (!tracking_) {
        _stopFrames();
        decelerating_ = false;
    }
    _setOffsetAndNotify(offset);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
    if (!animated || tracking_) {
        setContentOffset(offset);
        return;
    }
    _stopFrames();
    decelerating_ = false;
    // The early return comes after the stop, so passing the current offset still ends a running
    // animation but sends no scrollViewDidEndScrollingAnimation.
    if (offset == contentOffset()) {
        return;
    }
    // The delegate hears of the end only if this animation reaches its target; a later set or drag
    // stops it first, and then nothing is sent.
    _animateOffset(offset, kScrollAnimationDuration, [this] {
        if (const auto delegate = this->delegate()) {
            delegate->scrollViewDidEndScrollingAnimation(*this);
        }
    });
}

void UIScrollView::setContentSize(CGSize size) {
    if (size == contentSize_) {
        return;
    }
    contentSize_ = size;
    // The new size may leave the current offset out of range; layout clamps it later rather than
    // now.
    offsetNeedsSettling_ = true;
    setNeedsLayout();
}

void UIScrollView::layoutSubviews() {
    UIView::layoutSubviews();
    _layoutContent();
    // Settling runs after _layoutContent, so the clamp sees the sizes that layout has just set.
    _settleContentOffset();
}

void UIScrollView::_settleContentOffset() {
    // A finger, a deceleration or an animation brings the offset back itself when it ends.
    if (!offsetNeedsSettling_ || tracking_ || dragging_ || decelerating_ || frame_.isActive()) {
        return;
    }
    // The flag is cleared before the set, so a delegate callback that changes the size again marks
    // it afresh.
    offsetNeedsSettling_ = false;
    _setOffsetAndNotify(_clamped(contentOffset()));
}

void UIScrollView::_setOffsetAndNotify(CGPoint offset) {
    if (offset == contentOffset()) {
        return;
    }
    setBounds({offset, bounds().size});
    _contentOffsetDidChange();
    if (const auto delegate = this->delegate()) {
        delegate->scrollViewDidScroll(*this);
    }
}

CGPoint UIScrollView::minimumContentOffset() const {
    // Insets let the content scroll past its edges: a top inset of 64 allows an offset y of -64.
    return {-contentInset.left, -contentInset.top};
}

CGPoint UIScrollView::maximumContentOffset() const {
    const CGPoint minimum = minimumContentOffset();
    const CGSize size = bounds().size;
    // The maximum is never below the minimum, so content shorter than the view cannot scroll.
    // Content 300 high in a 500-high view with no insets gives max y = max(0, -200) = 0.
    return {std::max(minimum.x, contentSize_.width + contentInset.right - size.width),
            std::max(minimum.y, contentSize_.height + contentInset.bottom - size.height)};
}

CGPoint UIScrollView::_clamped(CGPoint offset) const {
    const CGPoint minimum = minimumContentOffset();
    const CGPoint maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

CGPoint UIScrollView::_offsetPlacing(const CGRect& rect, _Placement horizontal,
                                     _Placement vertical) const {
    const auto place = [](CGFloat start, CGFloat length, CGFloat visible, CGFloat current,
                          _Placement placement) {
        switch (placement) {
            case _Placement::Start:
                return start;
            case _Placement::Center:
                return start + length / 2 - visible / 2;
            case _Placement::End:
                return start + length - visible;
            // Nearest scrolls only as far as it must: a span starting before the view aligns its
            // start, one ending past the view aligns its end, and one already inside keeps the
            // offset.
            case _Placement::Nearest:
                if (start < current) {
                    return start;
                }
                return start + length > current + visible ? start + length - visible : current;
            case _Placement::Keep:
                break;
        }
        return current;
    };
    const CGSize visible = bounds().size;
    const CGPoint current = contentOffset();
    return _clamped({place(rect.origin.x, rect.size.width, visible.width, current.x, horizontal),
                     place(rect.origin.y, rect.size.height, visible.height, current.y, vertical)});
}

void UIScrollView::scrollRectToVisible(const CGRect& rect, bool animated, CGFloat coveredBottom) {
    UIEdgeInsets clearOf = contentInset;
    // coveredBottom replaces the bottom inset when it is larger, so the rect is placed above the
    // covered part.
    clearOf.bottom = std::max(clearOf.bottom, coveredBottom);
    const CGRect clear = UIEdgeInsetsInsetRect(bounds(), clearOf);
    // Along one axis: the least move that shows the whole span, or its start when it is longer.
    const auto move = [](CGFloat start, CGFloat end, CGFloat clearStart, CGFloat clearEnd) {
        if (start < clearStart) {
            return start - clearStart;
        }
        // With a clear span of 0–400, a rect at 350–450 moves the content by min(50, 350) = 50. A
        // rect at 100–600 moves it by min(200, 100) = 100, which brings its start to the top.
        return end > clearEnd ? std::min(end - clearEnd, start - clearStart) : CGFloat(0);
    };
    const CGPoint offset = contentOffset();
    const CGPoint target = _clamped({offset.x + move(CGRectGetMinX(rect), CGRectGetMaxX(rect),
                                                     CGRectGetMinX(clear), CGRectGetMaxX(clear)),
                                     offset.y + move(CGRectGetMinY(rect), CGRectGetMaxY(rect),
                                                     CGRectGetMinY(clear), CGRectGetMaxY(clear))});
    setContentOffset(target, animated);
}

bool UIScrollView::_scrollsVertically() const {
    return alwaysBounceVertical ||
           contentSize_.height + contentInset.top + contentInset.bottom > bounds().size.height;
}

bool UIScrollView::_scrollsHorizontally() const {
    return alwaysBounceHorizontal ||
           contentSize_.width + contentInset.left + contentInset.right > bounds().size.width;
}

void UIScrollView::_runFrames(std::function<bool()> step) {
    _stopFrames();
    const unsigned run = frameRun_;
    std::weak_ptr<NSObject> weakSelf = weak_from_this();
    auto tick = std::make_shared<std::function<void()>>();
    // The tick holds itself weakly; the scheduled task owns the only strong reference.
    *tick = [weakSelf, run, step = std::move(step), weakTick = std::weak_ptr(tick)] {
        const auto self = std::static_pointer_cast<UIScrollView>(weakSelf.lock());
        const auto again = weakTick.lock();
        if (!self || !again) {
            return;
        }
        // The pending cancellation belongs to the task now running, so it is dropped before the
        // step runs.
        self->frame_ = {};
        // A step's callbacks may stop this run (or start another): then it schedules no more.
        if (step() && self->frameRun_ == run) {
            self->frame_ =
                UIScheduler::after(kFrameInterval, "scroll frame", [again] { (*again)(); });
        }
    };
    frame_ = UIScheduler::after(kFrameInterval, "scroll frame", [tick] { (*tick)(); });
}

void UIScrollView::_stopFrames() {
    // Bumping the run number stops a loop even from inside its own step, where the cancelled tick
    // is already running and checks frameRun_ afterwards.
    ++frameRun_;
    frame_.cancel();
}

void UIScrollView::_animateOffset(CGPoint target, double duration, std::function<void()> finished) {
    const CGPoint start = contentOffset();
    const double startTime = Clock::current().now();
    const bool decelerating = decelerating_;
    _runFrames(
        [this, start, target, startTime, duration, decelerating, finished = std::move(finished)] {
            // Progress comes from the clock, not from a count of frames, so late frames skip
            // ahead, and the last frame lands exactly on the target.
            const double progress = std::min(1.0, (Clock::current().now() - startTime) / duration);
            const double eased = decelerating ? easeOut(progress) : easeInOut(progress);
            _setOffsetAndNotify(progress < 1 ? interpolate(start, target, eased) : target);
            if (progress < 1) {
                return true;
            }
            finished();
            return false;
        });
}

bool UIScrollView::simulateDrag(CGPoint translation, CGPoint velocity) {
    return _dragWithMoves(translation,
                          [this, velocity](CGPoint start) { _endDrag(velocity, start); });
}

bool UIScrollView::simulateHeldDrag(CGPoint translation) {
    // The drag's moves run and then the finger stays down; its start offset is kept for
    // simulateLift.
    return _dragWithMoves(translation, [this](CGPoint start) { heldDragStart_ = start; });
}

bool UIScrollView::simulateLift(CGPoint velocity) {
    // This answers false until all of the held drag's moves have run, since only then is its start
    // recorded.
    if (!heldDragStart_) {
        return false;
    }
    const CGPoint start = *heldDragStart_;
    heldDragStart_.reset();
    _endDrag(velocity, start);
    return true;
}

bool UIScrollView::_dragWithMoves(CGPoint translation,
                                  std::function<void(CGPoint start)> afterMoves) {
    // A drag already under way, held or moving, refuses another; so does a view with scrollEnabled
    // false.
    if (!scrollEnabled || tracking_ || dragging_) {
        return false;
    }
    _stopFrames();
    decelerating_ = false;
    tracking_ = true;
    dragging_ = true;
    const CGPoint start = contentOffset();
    if (const auto delegate = this->delegate()) {
        delegate->scrollViewWillBeginDragging(*this);
    }
    const bool vertical = _scrollsVertically();
    const bool horizontal = _scrollsHorizontally();
    auto move = std::make_shared<int>(0);
    _runFrames(
        [this, start, translation, vertical, horizontal, move, afterMoves = std::move(afterMoves)] {
            // The tick after the last move ends the moves, so afterMoves runs one frame interval
            // after the final position.
            if (*move == kDragMoves) {
                afterMoves(start);
                return false;
            }
            ++*move;
            // Each of the kDragMoves ticks moves a further share of the translation; at move 2 of
            // 4 the offset is the start minus half of it.
            const double share = static_cast<double>(*move) / kDragMoves;
            CGPoint offset = {start.x - (horizontal ? translation.x * share : 0),
                              start.y - (vertical ? translation.y * share : 0)};
            // Without bounces the offset stays within its limits; with bounces it may go past
            // them, and the fling's clamped target brings it back.
            _setOffsetAndNotify(bounces ? offset : _clamped(offset));
            return true;
        });
    return true;
}

CGPoint UIScrollView::_pageSnapped(CGPoint proposed, CGPoint start, CGPoint velocity) const {
    const CGSize page = bounds().size;
    const auto snap = [](CGFloat value, CGFloat from, CGFloat speed, CGFloat size) {
        if (size <= 0) {
            return value;
        }
        const CGFloat startPage = std::round(from / size);
        CGFloat target = std::round(value / size);
        if (speed > 0) {
            // Moving forward rounds up and moving backward rounds down; the 0.001 of a page keeps
            // an offset already on a page edge from jumping to the next page.
            target = std::ceil(value / size - 0.001);
        } else if (speed < 0) {
            target = std::floor(value / size + 0.001);
        }
        // The result stays within one page of where the drag began. With pages 320 wide, a start
        // of 0 and a forward target of 400, ceil(1.25 - 0.001) = 2 is clamped to 1, which gives
        // 320.
        return std::clamp(target, startPage - 1, startPage + 1) * size;
    };
    return {snap(proposed.x, start.x, velocity.x, page.width),
            snap(proposed.y, start.y, velocity.y, page.height)};
}

void UIScrollView::_endDrag(CGPoint fingerVelocity, CGPoint dragStart) {
    tracking_ = false;
    const CGPoint offset = contentOffset();
    // The content moves against the finger.
    const CGPoint velocity = {_scrollsHorizontally() ? -fingerVelocity.x / 1000 : 0,
                              _scrollsVertically() ? -fingerVelocity.y / 1000 : 0};
    // The velocity passed on is the finger's, reversed and divided by 1000, so the 1000 here
    // undoes that. A finger at -1000 vertically gives a velocity of 1 and a target 499 points
    // further on.
    CGPoint target = {offset.x + velocity.x * 1000 * kFlingProjection,
                      offset.y + velocity.y * 1000 * kFlingProjection};
    if (pagingEnabled) {
        target = _pageSnapped(target, dragStart, velocity);
    }
    // Paging snaps first; then a subclass may adjust the target, as a picker wheel does when it
    // rounds to a row, and the result is clamped.
    target = _clamped(_targetContentOffset(target, velocity));
    if (const auto delegate = this->delegate()) {
        delegate->scrollViewWillEndDragging(*this, velocity, target);
    }
    dragging_ = false;
    // A fling whose target is where the content already stands does not decelerate, and no
    // deceleration callbacks follow.
    const bool decelerate = target != offset;
    if (const auto delegate = this->delegate()) {
        delegate->scrollViewDidEndDragging(*this, decelerate);
    }
    if (!decelerate) {
        return;
    }
    decelerating_ = true;
    if (const auto delegate = this->delegate()) {
        delegate->scrollViewWillBeginDecelerating(*this);
    }
    // decelerating_ is already true here, so _animateOffset captures it and eases out over the
    // fixed duration.
    _animateOffset(target, kDecelerationDuration, [this] {
        // This is cleared before the delegate hears of the end, so a layout that the delegate
        // triggers can settle the offset.
        decelerating_ = false;
        if (const auto delegate = this->delegate()) {
            delegate->scrollViewDidEndDecelerating(*this);
        }
    });
}
