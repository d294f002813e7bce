#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

// What became of a tap.
enum class TapOutcome {
    Delivered,            // a control or tap recognizer took it
    NothingResponded,     // it landed on views that take no taps
    IgnoringInteraction,  // the application ignores interaction events
    NothingThere,         // no view under the point
    NotOnScreen,          // the view is in no visible window
    Hidden,               // the view or a superview is hidden
    Transparent,          // the view or a superview is almost transparent
    Disabled,             // the control under the finger is disabled
    Covered,              // another view is in front of the one to tap
};

const char* TapOutcomeName(TapOutcome outcome);
inline std::ostream& operator<<(std::ostream& out, TapOutcome outcome) {
    return out << TapOutcomeName(outcome);
}

// How a drag ends: the finger lifts after its moves, or stays down until Finger::lift.
enum class DragEnd { Lift, Hold };

// Taps as a finger would, through hit-testing of the application's windows. The view under the
// finger, or its nearest superview that handles taps, gets the tap: a single-tap recognizer
// recognises it, or a control is highlighted and sends its touch-down and touch-up-inside
// actions. Refused taps change nothing and are logged.
class Finger {
  public:
    // `point` in screen coordinates.
    static TapOutcome tapAtPoint(CGPoint point);
    // At the centre of `view`; refused unless the view is there to be tapped, in front.
    static TapOutcome tapView(const UIView& view);
    // Drags `scrollView` by `translation` (the finger's move, in points) with the scroll view's
    // whole delegate sequence; time must then pass for its deceleration. Refused, as a tap
    // would be, unless the scroll view is on screen and takes touches.
    // Held, the content stays where the moves left it (a pull shows as it is mid-way) until
    // lift; while one is held no other drag is made.
    static TapOutcome drag(UIScrollView& scrollView, CGPoint translation,
                           DragEnd end = DragEnd::Lift);
    // A drag that starts at `point` (screen coordinates): it moves the innermost scroll view
    // under the finger whose content is longer than it along the drag's main direction (a row
    // scrolling sideways inside a list takes only sideways drags), else the innermost one.
    static TapOutcome dragAtPoint(CGPoint point, CGPoint translation, DragEnd end = DragEnd::Lift);
    // Lifts the finger of the held drag (time must then pass for its deceleration); false when
    // no drag is held, or its scroll view is gone.
    static bool lift();

  private:
    static std::weak_ptr<UIScrollView>& _heldScrollView();
    static std::optional<TapOutcome> _unreachable(const UIView& view, const std::string& name);
    static TapOutcome _deliver(UIView& hit, CGPoint point);
};
