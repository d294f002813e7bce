#pragma once

#include <vector>

#include "platform/foundation/CGGeometry.h"

class UIView;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen at one moment: its phase and where it is.
class UITouch {
  public:
    UITouch(UITouchPhase phase, const UIView* view, CGPoint locationInView, int tapCount = 1)
        : phase(phase), tapCount(tapCount), view_(view), location_(locationInView) {}

    UITouchPhase phase;
    int tapCount;
    // The view the touch began in.
    const UIView* view() const { return view_; }
    // Where the finger is, in `view`'s coordinates (nullptr: the screen's).
    CGPoint locationInView(const UIView* view) const;

  private:
    const UIView* view_;
    CGPoint location_;  // in view_'s coordinates
};

// The touches of one moment, as controls pass them to actions that take the event.
class UIEvent {
  public:
    explicit UIEvent(std::vector<UITouch> touches) : touches_(std::move(touches)) {}
    const std::vector<UITouch>& allTouches() const { return touches_; }

  private:
    std::vector<UITouch> touches_;
};
