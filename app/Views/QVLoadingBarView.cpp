#include "app/Views/QVLoadingBarView.h"

#include <algorithm>
#include <cmath>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/Weakly.h"

// Drives the refresh bar through constraints. setStretch sets both inner constants from the pull.
// startAnimating raises the outer width constraint over the zero-width one and starts a sweep.
// Each sweep animates the inner constants to zero, then _cycleEnded swaps the inner and outer
// colours and sweeps again while animating_ is set. Once animating_ is cleared, the priorities
// swap back and the outer bands collapse. animating_ records that a run was asked for, while
// cycleRunning_ records that a sweep is in flight.
void QVLoadingBarView::setStretch(std::int32_t stretch) {
    if (animating_) {
        return;
    }
    _resetColors();
    // A 320-point bar pulled by -40 gives 160 - 40 = 120 on each inner constraint, since the sign
    // is dropped. Stretches beyond 160 clamp to 0.
    _setInnerConstants(bounds().size.width / 2 - std::abs(static_cast<double>(stretch)));
}

void QVLoadingBarView::startAnimating() {
    if (animating_) {
        return;
    }
    animating_ = true;
    // High priority on the outer width and low on its zero lets the outer bands take their width.
    // Layout runs at once so the sweep starts from that state.
    _setOuterPriorities(UILayoutPriorityDefaultHigh, UILayoutPriorityDefaultLow);
    layoutIfNeeded();
    // A stop and a new start inside one sweep leave that sweep running, and its end carries the
    // run on.
    if (!cycleRunning_) {
        _startAnimating();
    }
}

void QVLoadingBarView::stopAnimating() {
    animating_ = false;
    // Only the pink ground goes; the sweep in flight finishes, and _cycleEnded then sees the flag
    // off and collapses the bands.
    setBackgroundColor(UIColor::clearColor());
}

void QVLoadingBarView::_startAnimating() {
    cycleRunning_ = true;
    layoutIfNeeded();
    // The new constants are set after the layout above and animated by the layout inside the
    // block, so the inner bands move from their current place to zero.
    _setInnerConstants(0);
    UIView::animate(
        sweepDuration, 0, UIViewAnimationOptionBeginFromCurrentState, [this] { layoutIfNeeded(); },
        weakly(sharedAs<QVLoadingBarView>(),
               [](QVLoadingBarView& bar, bool) { bar._cycleEnded(); }));
}

void QVLoadingBarView::_cycleEnded() {
    cycleRunning_ = false;
    const auto innerLeft = innerLeftView.lock();
    const auto innerRight = innerRightView.lock();
    const auto outerLeft = outerLeftView.lock();
    const auto outerRight = outerRightView.lock();
    if (innerLeft && innerRight && outerLeft && outerRight) {
        const auto innerColor = innerLeft->backgroundColor();
        innerLeft->setBackgroundColor(outerLeft->backgroundColor());
        innerRight->setBackgroundColor(outerRight->backgroundColor());
        outerLeft->setBackgroundColor(innerColor);
        outerRight->setBackgroundColor(innerColor);
        // After the colours swap, the inner bands are set back to the outer bands' width, so the
        // next sweep starts from there.
        _setInnerConstants(outerRight->frame().size.width);
    }
    if (animating_) {
        _startAnimating();
        return;
    }
    // Swapping the priorities back lets the zero-width constraint win, and the half-second layout
    // animates the outer bands shut.
    _setOuterPriorities(UILayoutPriorityDefaultLow, UILayoutPriorityDefaultHigh);
    UIView::animate(collapseDuration, [this] { layoutIfNeeded(); });
}

void QVLoadingBarView::_resetColors() {
    setBackgroundColor(QVStyleHelper::pinkRedColor());
    for (const auto& band : {innerLeftView, innerRightView, outerLeftView, outerRightView}) {
        if (const auto view = band.lock()) {
            view->setBackgroundColor(QVStyleHelper::blackColor());
        }
    }
}

void QVLoadingBarView::_setInnerConstants(CGFloat constant) {
    for (const auto& inner : {innerLeftConstraint, innerRightConstraint}) {
        if (const auto constraint = inner.lock()) {
            // Negative values become 0, so a large stretch or a wide outer band never gives an
            // inner constraint a negative constant.
            constraint->setConstant(std::max<CGFloat>(constant, 0));
        }
    }
}

void QVLoadingBarView::_setOuterPriorities(UILayoutPriority width, UILayoutPriority zero) {
    if (const auto constraint = outerWidthConstraint.lock()) {
        constraint->setPriority(width);
    }
    if (const auto constraint = outerWidthZeroConstraint.lock()) {
        constraint->setPriority(zero);
    }
}
