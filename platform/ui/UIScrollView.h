#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Cancellation.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIView.h"

enum class UIScrollViewIndicatorStyle { Default, Black, White };

// A view whose bounds origin is the content offset: its subviews (the content) move with the
// offset, so coordinate conversion and hit-testing go through it. The offset may leave the
// content's range while a drag pulls past an edge (bouncing) and in programmatic scrolls; a
// drag's end brings it back.
//
// Scrolling happens on the main run loop's clock in frames of 1/60 s: a drag made by
// simulateDrag moves in a few frames, decelerates for half a second, and an animated
// setContentOffset takes 0.3 s. The delegate hears each step (see UIScrollViewDelegate).
class UIScrollView : public UIView {
  public:
    explicit UIScrollView(const CGRect& frame = CGRectZero);
    ~UIScrollView() override;

    // The duration of an animated setContentOffset and of a deceleration.
    static constexpr double kScrollAnimationDuration = 0.3;
    static constexpr double kDecelerationDuration = 0.5;
    static constexpr double kFrameInterval = 1.0 / 60;
    // The moves a drag is made of.
    static constexpr int kDragMoves = 5;

    CGPoint contentOffset() const { return bounds().origin; }
    // Stops any scroll animation or deceleration (a drag goes on); the delegate hears didScroll
    // when the offset changes.
    void setContentOffset(CGPoint offset);
    // Animated: the offset moves over kScrollAnimationDuration, didScroll at each frame, then
    // didEndScrollingAnimation. To the current offset: nothing happens. During a drag: at once.
    void setContentOffset(CGPoint offset, bool animated);
    // Scrolls the least that brings `rect` (content coordinates) into the area the content
    // insets and `coveredBottom` points of the view's foot leave clear (its top first when it
    // can't all be), within the offset's range; nothing when it is in sight.
    void scrollRectToVisible(const CGRect& rect, bool animated, CGFloat coveredBottom = 0);
    CGSize contentSize() const { return contentSize_; }
    // A new size brings the offset back within the content at the next layout, unless a finger
    // or an animation is moving it then.
    void setContentSize(CGSize size);

    // Extra room around the content: the offset's range starts at (-left, -top).
    UIEdgeInsets contentInset;
    UIEdgeInsets scrollIndicatorInsets;
    UIScrollViewIndicatorStyle indicatorStyle = UIScrollViewIndicatorStyle::Default;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    bool scrollEnabled = true;
    // A fling stops on a multiple of the bounds size, at most one page from where it started.
    bool pagingEnabled = false;
    // Whether a drag may pull the content past its edges (it bounces back when released).
    bool bounces = true;
    // A drag moves the content along an axis when it is larger than the view on that axis, or
    // when the axis always bounces.
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool scrollsToTop = true;

    // Held weakly.
    std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) {
        delegate_ = delegate;
    }

    // The finger is on the content.
    bool isTracking() const { return tracking_; }
    // The finger moves the content.
    bool isDragging() const { return dragging_; }
    // The content moves on after the finger lifted.
    bool isDecelerating() const { return decelerating_; }

    // The range of the content offset: from (-left inset, -top inset) to where the content's
    // far edge (plus its inset) meets the view's.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

    // Makes a drag as a finger does: the finger touches down now (will begin dragging), moves by
    // `translation` in kDragMoves frames (pulling down, a positive y, moves the offset up into
    // negative values at the top) and lifts one frame later with `velocity` (the finger's, in
    // points per second). The fling's target is the offset plus half a second of that velocity,
    // snapped to a page when paging, adjusted by the view (lists ask their layout), clamped to
    // the range, then offered to the delegate. Refused (false) when scrolling is disabled or a
    // drag is under way; a running animation or deceleration stops without its end callback.
    bool simulateDrag(CGPoint translation, CGPoint velocity = CGPointZero);
    // The same drag whose finger stays down after its moves (tracking and dragging, the content
    // held where the moves left it) until simulateLift lifts it with `velocity`.
    bool simulateHeldDrag(CGPoint translation);
    // False unless a held drag has made its moves.
    bool simulateLift(CGPoint velocity = CGPointZero);
    bool isHoldingDrag() const { return heldDragStart_.has_value(); }

    void layoutSubviews() override;

  protected:
    // Where a rectangle of the content should sit in the visible area along one axis.
    enum class _Placement { Keep, Start, Center, End, Nearest };
    // The offset, within range, that places `rect` (content coordinates) so along each axis;
    // Nearest moves the least that shows all of it (nothing when it is in sight).
    CGPoint _offsetPlacing(const CGRect& rect, _Placement horizontal, _Placement vertical) const;
    CGPoint _clamped(CGPoint offset) const;
    // After every change of the offset, before the delegate hears of it (lists tile here).
    virtual void _contentOffsetDidChange() {}
    // Lays the content out at each layout, before the offset settles (lists tile here, which
    // may change the content size).
    virtual void _layoutContent() {}
    // The target of a fling, from the proposed one; lists let their layout choose.
    virtual CGPoint _targetContentOffset(CGPoint proposed, CGPoint /*velocity*/) {
        return proposed;
    }

  private:
    void _setOffsetAndNotify(CGPoint offset);
    // Runs `step` every frame until it answers false.
    void _runFrames(std::function<bool()> step);
    void _stopFrames();
    // Moves the offset from where it is to `target` over `duration`, then calls `finished`.
    void _animateOffset(CGPoint target, double duration, std::function<void()> finished);
    bool _scrollsVertically() const;
    bool _scrollsHorizontally() const;
    CGPoint _pageSnapped(CGPoint proposed, CGPoint start, CGPoint velocity) const;
    // The finger touches down and makes its moves; then `afterMoves` with where it started.
    bool _dragWithMoves(CGPoint translation, std::function<void(CGPoint start)> afterMoves);
    void _endDrag(CGPoint fingerVelocity, CGPoint dragStart);
    void _settleContentOffset();

    CGSize contentSize_;
    std::weak_ptr<UIScrollViewDelegate> delegate_;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool offsetNeedsSettling_ = false;
    // Where a held drag started, once its moves are made.
    std::optional<CGPoint> heldDragStart_;
    // The next frame of a drag, deceleration or animation; the frames hold the view weakly.
    Cancellation frame_;
    // Counts the runs of frames, so that a stopped run schedules no more.
    unsigned frameRun_ = 0;
};
