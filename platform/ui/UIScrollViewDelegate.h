#pragma once

#include "platform/foundation/CGGeometry.h"

class UIScrollView;

// What a scroll view tells about its scrolling. Every method is optional: the defaults do
// nothing, as for a delegate that does not implement them.
//
// A drag: willBeginDragging, didScroll for each move, willEndDragging (the delegate may change
// the target offset), didEndDragging; then, when the content still moves (a fling, or the
// bounce back after pulling past an edge), willBeginDecelerating, didScroll for each step and
// didEndDecelerating. An animated setContentOffset: didScroll for each step, then
// didEndScrollingAnimation.
class UIScrollViewDelegate {
  public:
    virtual ~UIScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(UIScrollView& /*scrollView*/) {}
    virtual void scrollViewWillBeginDragging(UIScrollView& /*scrollView*/) {}
    // `velocity` is the content offset's, in points per millisecond, when the finger lifts.
    virtual void scrollViewWillEndDragging(UIScrollView& /*scrollView*/, CGPoint /*velocity*/,
                                           CGPoint& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(UIScrollView& /*scrollView*/, bool /*decelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(UIScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView& /*scrollView*/) {}
};
