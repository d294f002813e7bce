/*
 * Forwards this stack's appearance changes to its presenter as manual appearance transitions. Each
 * will-callback begins a transition and remembers the presenter weakly; each did-callback ends
 * only a transition that was begun. An end therefore never comes without its begin, and none is
 * sent twice.
 */
#include "app/Controllers/Base/QVModalNavigationViewController.h"

void QVModalNavigationViewController::viewWillAppear(bool animated) {
    QVNavigationViewController::viewWillAppear(animated);
    _beginPresenterAppearance(false);
}

void QVModalNavigationViewController::viewDidAppear(bool animated) {
    QVNavigationViewController::viewDidAppear(animated);
    _endPresenterAppearance();
}

void QVModalNavigationViewController::viewWillDisappear(bool animated) {
    QVNavigationViewController::viewWillDisappear(animated);
    _beginPresenterAppearance(true);
}

void QVModalNavigationViewController::viewDidDisappear(bool animated) {
    QVNavigationViewController::viewDidDisappear(animated);
    _endPresenterAppearance();
}

void QVModalNavigationViewController::_beginPresenterAppearance(bool appearing) {
    const auto presenter = presentingViewController();
    // With no presenter, or while this stack is itself presenting, nothing begins, so the matching
    // did-callback finds nothing to end.
    if (!presenter || presentedViewController()) {
        return;
    }
    // Called with false as the stack appears and with true as it disappears, so the presenter
    // always moves the opposite way.
    presenter->beginAppearanceTransition(appearing, true);
    presenterInTransition_ = presenter;
}

void QVModalNavigationViewController::_endPresenterAppearance() {
    if (const auto presenter = presenterInTransition_.lock()) {
        // Cleared before ending, so a re-entrant callback finds nothing left to end.
        presenterInTransition_.reset();
        presenter->endAppearanceTransition();
    }
}
