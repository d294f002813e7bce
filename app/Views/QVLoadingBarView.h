#pragma once

#include <cstdint>
#include <memory>

#include "app/Views/QVBaseView.h"
#include "platform/ui/NSLayoutConstraint.h"

// The pull-to-refresh bar: four bands mirrored about its centre over a pink ground. At rest the
// inner bands draw back from the centre as the content is pulled; animating, the inner bands
// sweep to the edges once a second until stopped, and then the outer bands collapse.
class QVLoadingBarView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    // Ignored while animating: resets the colours and opens a gap of twice the stretch's size in
    // the middle (the inner bands never go below zero).
    void setStretch(std::int32_t stretch);
    // Ignored while animating; otherwise shows the outer bands and starts the sweep.
    void startAnimating();
    // The running cycle finishes, then the outer bands collapse.
    void stopAnimating();
    bool animating() const { return animating_; }

    static constexpr double sweepDuration = 1.0;
    static constexpr double collapseDuration = 0.5;

    std::weak_ptr<UIView> outerLeftView;
    std::weak_ptr<UIView> outerRightView;
    std::weak_ptr<UIView> innerLeftView;
    std::weak_ptr<UIView> innerRightView;
    std::weak_ptr<NSLayoutConstraint> innerLeftConstraint;
    std::weak_ptr<NSLayoutConstraint> innerRightConstraint;
    std::weak_ptr<NSLayoutConstraint> outerWidthConstraint;
    std::weak_ptr<NSLayoutConstraint> outerWidthZeroConstraint;

  private:
    void _resetColors();
    void _setInnerConstants(CGFloat constant);
    void _setOuterPriorities(UILayoutPriority width, UILayoutPriority zero);
    void _startAnimating();
    void _cycleEnded();

    bool animating_ = false;
    // A cycle is under way; a start during it lets that one carry on rather than adding another.
    bool cycleRunning_ = false;
};
