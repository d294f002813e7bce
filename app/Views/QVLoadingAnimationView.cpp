#include "app/Views/QVLoadingAnimationView.h"

void QVLoadingAnimationView::startAnimationWithColor(const std::shared_ptr<UIColor>& color) {
    if (!hasStarted) {
        hasStarted = true;
        layer()->cornerRadius = bounds().size.width / 2;
        setBackgroundColor(color);
    }
    setHidden(false);
}

void QVLoadingAnimationView::stopAnimation() {
    hasStarted = false;
    setHidden(true);
}
