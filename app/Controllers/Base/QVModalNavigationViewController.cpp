#include "app/Controllers/Base/QVModalNavigationViewController.h"

void QVModalNavigationViewController::viewWillAppear(bool animated) {
    QVNavigationViewController::viewWillAppear(animated);
    _forwardAppearanceToPresenter(false);
}

void QVModalNavigationViewController::viewWillDisappear(bool animated) {
    QVNavigationViewController::viewWillDisappear(animated);
    _forwardAppearanceToPresenter(true);
}

void QVModalNavigationViewController::_forwardAppearanceToPresenter(bool appearing) {
    const auto presenter = presentingViewController();
    if (!presenter || presentedViewController()) {
        return;
    }
    presenter->beginAppearanceTransition(appearing, true);
    presenter->endAppearanceTransition();
}
