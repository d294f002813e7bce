/*
 * Simulates taps and drags for tests by hit-testing the shared application and giving the touch to
 * the first view, walking up from the hit, that takes it. tapAtPoint and dragAtPoint go through
 * landAt, which refuses when interaction is ignored or nothing is hit. tapView and drag first ask
 * _unreachable whether the view can be reached at all. A held drag is remembered in one static
 * weak pointer shared by all calls, so another drag is refused until lift succeeds. Every refusal
 * passes through refused, which logs the outcome's name.
 */
#include "platform/ui/testing/Finger.h"

#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/testing/ViewVisibility.h"

namespace {

// Returns its outcome unchanged, so callers log and return in one expression.
TapOutcome refused(TapOutcome outcome, const std::string& what) {
    LOG_WARNING("Tap on {} refused: {}", what, TapOutcomeName(outcome));
    return outcome;
}

std::string pointText(CGPoint point) {
    // std::to_string writes six decimals, e.g. "(10.000000, 20.500000)".
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

// A finger put down at `point`: `landed` with the view it lands on, else why it can't land.
template <typename Landed>
TapOutcome landAt(CGPoint point, Landed landed) {
    const auto& application = UIApplication::sharedApplication();
    if (application.isIgnoringInteractionEvents()) {
        return refused(TapOutcome::IgnoringInteraction, pointText(point));
    }
    // The point goes to hitTest as given, in screen coordinates.
    const auto hit = application.hitTest(point);
    if (!hit) {
        return refused(TapOutcome::NothingThere, pointText(point));
    }
    return landed(*hit);
}

UITapGestureRecognizer* singleTapRecognizerOf(const UIView& view) {
    for (const auto& recognizer : view.gestureRecognizers()) {
        auto* tap = dynamic_cast<UITapGestureRecognizer*>(recognizer.get());
        // Only an enabled recognizer for one tap with one touch counts. A view with just a
        // double-tap recognizer is passed over, and the walk goes on up.
        if (tap && tap->enabled && tap->numberOfTapsRequired == 1 &&
            tap->numberOfTouchesRequired == 1) {
            return tap;
        }
    }
    return nullptr;
}

}  // namespace

const char* TapOutcomeName(TapOutcome outcome) {
    switch (outcome) {
        case TapOutcome::Delivered:
            return "delivered";
        case TapOutcome::NothingResponded:
            return "nothing responded";
        case TapOutcome::IgnoringInteraction:
            return "the application ignores interaction events";
        case TapOutcome::NothingThere:
            return "no view there";
        case TapOutcome::NotOnScreen:
            return "not on screen";
        case TapOutcome::Hidden:
            return "hidden";
        case TapOutcome::Transparent:
            return "transparent";
        case TapOutcome::Disabled:
            return "disabled";
        case TapOutcome::Covered:
            return "covered by another view";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

TapOutcome Finger::tapAtPoint(CGPoint point) {
    return landAt(point, [&](UIView& hit) { return _deliver(hit, point); });
}

// Why a finger can't reach `view` at all, if it can't.
std::optional<TapOutcome> Finger::_unreachable(const UIView& view, const std::string& name) {
    // Checked before visibility, so the logged reason is the application's state, not the view's.
    if (UIApplication::sharedApplication().isIgnoringInteractionEvents()) {
        return refused(TapOutcome::IgnoringInteraction, name);
    }
    switch (visibilityOf(view)) {
        case ViewVisibility::Hidden:
            return refused(TapOutcome::Hidden, name);
        case ViewVisibility::Transparent:
            return refused(TapOutcome::Transparent, name);
        case ViewVisibility::NotOnScreen:
            return refused(TapOutcome::NotOnScreen, name);
        case ViewVisibility::Visible:
            break;
    }
    return std::nullopt;
}

TapOutcome Finger::drag(UIScrollView& scrollView, CGPoint translation, DragEnd end) {
    const std::string name = NSStringFromClass(scrollView);
    if (const auto outcome = _unreachable(scrollView, name)) {
        return *outcome;
    }
    // A drag while another is held is reported as NothingResponded, and nothing moves.
    if (!_heldScrollView().expired()) {
        // One finger: the held drag lifts first.
        return refused(TapOutcome::NothingResponded, name);
    }
    // With user interaction off, the condition short-circuits before any simulated move.
    const bool moved = scrollView.userInteractionEnabled &&
                       (end == DragEnd::Hold ? scrollView.simulateHeldDrag(translation)
                                             : scrollView.simulateDrag(translation));
    if (!moved) {
        return refused(TapOutcome::NothingResponded, name);
    }
    if (end == DragEnd::Hold) {
        // Stored only after a held move succeeds. The pointer is weak, so a destroyed scroll view
        // stops counting as held, and the next drag goes ahead.
        _heldScrollView() = scrollView.sharedAs<UIScrollView>();
    }
    return TapOutcome::Delivered;
}

bool Finger::lift() {
    const auto scrollView = _heldScrollView().lock();
    // Still making its moves, it stays held.
    if (!scrollView || !scrollView->simulateLift()) {
        return false;
    }
    _heldScrollView().reset();
    return true;
}

std::weak_ptr<UIScrollView>& Finger::_heldScrollView() {
    static std::weak_ptr<UIScrollView> held;
    return held;
}

TapOutcome Finger::dragAtPoint(CGPoint point, CGPoint translation, DragEnd end) {
    return landAt(point, [&](UIView& hit) {
        // A tie counts as vertical: a translation of (10, -10) looks for vertical overflow.
        const bool sideways = std::abs(translation.x) > std::abs(translation.y);
        UIScrollView* innermost = nullptr;
        for (UIView* view = &hit; view; view = view->superview()) {
            auto* scrollView = dynamic_cast<UIScrollView*>(view);
            if (!scrollView) {
                continue;
            }
            const CGSize content = scrollView->contentSize();
            const CGSize visible = scrollView->bounds().size;
            // The first scroll view up from the hit that overflows along the drag's direction
            // takes it. In a sideways row inside a list, a vertical drag skips the row, whose
            // content fits its height, and moves the list.
            if (sideways ? content.width > visible.width : content.height > visible.height) {
                return drag(*scrollView, translation, end);
            }
            // Only the first scroll view met is kept, as the fallback when none overflows.
            innermost = innermost ? innermost : scrollView;
        }
        if (!innermost) {
            return refused(TapOutcome::NothingResponded, pointText(point));
        }
        return drag(*innermost, translation, end);
    });
}

TapOutcome Finger::tapView(const UIView& view) {
    const std::string name = NSStringFromClass(view);
    const auto& application = UIApplication::sharedApplication();
    if (const auto outcome = _unreachable(view, name)) {
        return *outcome;
    }
    // A disabled control is refused before any hit test, even when it is covered.
    if (const auto* control = dynamic_cast<const UIControl*>(&view);
        control && !control->isEnabled()) {
        return refused(TapOutcome::Disabled, name);
    }
    const CGRect bounds = view.bounds();
    // The centre is converted with a null target view, into the coordinates hitTest is given.
    const CGPoint centre =
        view.convertPointToView({CGRectGetMidX(bounds), CGRectGetMidY(bounds)}, nullptr);
    const auto hit = application.hitTest(centre);
    if (!hit) {
        return refused(TapOutcome::NothingThere, name);
    }
    // The finger lands on the view, on one of its subviews, or (when the view takes no touches
    // itself) on a superview that does; anything else is in front of it.
    if (hit.get() != &view && !hit->isDescendantOfView(&view) &&
        !view.isDescendantOfView(hit.get())) {
        return refused(TapOutcome::Covered, name);
    }
    return _deliver(*hit, centre);
}

TapOutcome Finger::_deliver(UIView& hit, CGPoint point) {
    // The walk stops at the first view that has a single-tap recognizer, is a control, or is an
    // editable text view. On one view a recognizer wins over the control.
    for (UIView* view = &hit; view; view = view->superview()) {
        if (auto* recognizer = singleTapRecognizerOf(*view)) {
            recognizer->recognize(view->convertPointFromView(point, nullptr));
            return TapOutcome::Delivered;
        }
        if (auto* control = dynamic_cast<UIControl*>(view)) {
            if (!control->isEnabled()) {
                // A disabled control ends the walk; its superviews are not tried.
                return refused(TapOutcome::Disabled, NSStringFromClass(*control));
            }
            // Through the control's own touch handling, so a text field takes the focus.
            const CGPoint local = control->convertPointFromView(point, nullptr);
            // Began and ended at the same local point, so the touch ends inside the control.
            control->touchesBegan(local);
            control->touchesEnded(local);
            return TapOutcome::Delivered;
        }
        if (auto* textView = dynamic_cast<UITextView*>(view); textView && textView->editable) {
            textView->becomeFirstResponder();
            return TapOutcome::Delivered;
        }
    }
    // No view up to the root took the tap.
    return TapOutcome::NothingResponded;
}
