#include "app/Controllers/Player/QVUpNextCountdownView.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<UIColor> QVUpNextCountdownView::loopBackgroundColor() const {
    return UIColor::clearColor();
}

std::shared_ptr<UIColor> QVUpNextCountdownView::loopForegroundColor() const {
    return UIColor::whiteColor();
}

void QVUpNextCountdownView::setPercentage(double percentage) {
    // NaN (no credits to count down) keeps the ring as it is.
    if (std::isnan(percentage)) {
        return;
    }
    percentage_ = std::clamp(percentage, 0.0, 1.0);
    // A hidden ring has nothing on screen to move from: it shows the value at once.
    applyAnimationForEndPoint(percentage_, isHidden() ? 0 : kStepDuration);
}

void QVUpNextCountdownView::didBeginLoading() {
    setHidden(false);
}

void QVUpNextCountdownView::didFinishLoading() {
    setHidden(true);
}
