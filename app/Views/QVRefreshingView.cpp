/*
 * Implements the refresh bar. Nib set-up styles it and starts it at Idle. Layout hides the label
 * while the bar is shorter than labelShownHeight. The state moves from Possible to Triggered in
 * refreshIfRequired and back to Idle in refreshComplete. animateBarIsRefreshing lays the bar out
 * over kBarDuration and returns the room the list should leave.
 */
#include "app/Views/QVRefreshingView.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"

namespace {

// Toward zero, held within the 32-bit range however far the content is pulled.
std::int32_t truncatedStretch(CGFloat y) {
    // The clamp runs before the cast because converting a floating value outside the int32 range
    // is undefined. -3e9 becomes -2147483647, and -12.7 truncates to -12.
    const CGFloat limit = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(y, -limit, limit));
}

}  // namespace

void QVRefreshingView::awakeFromNib() {
    QVBaseView::awakeFromNib();
    setBackgroundColor(QVStyleHelper::blackColor());
    if (const auto label = refreshLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::LooseBody, NSLocalizedString("QVDashboard.PullToRefresh")));
        label->setTextAlignment(NSTextAlignment::Center);
    }
    refreshState_ = QVRefreshState::Idle;
}

void QVRefreshingView::layoutSubviews() {
    QVBaseView::layoutSubviews();
    if (const auto label = refreshLabel.lock()) {
        // A bar 20 high hides the label; one 28 high shows it.
        label->setHidden(bounds().size.height < labelShownHeight);
    }
}

void QVRefreshingView::stretchBarByOffset(CGPoint offset) {
    currentOffset = offset;
    if (const auto bar = loadingBarView.lock()) {
        bar->setStretch(truncatedStretch(offset.y));
    }
}

void QVRefreshingView::refreshIfRequired() {
    if (refreshState_ != QVRefreshState::Possible) {
        return;
    }
    refreshState_ = QVRefreshState::Triggered;
    if (const auto bar = loadingBarView.lock()) {
        bar->startAnimating();
    }
    // With the list already at its top, the bar's room is made here; otherwise the owner makes it
    // later.
    if (currentOffset.y == 0) {
        animateBarIsRefreshing(true);
    }
}

void QVRefreshingView::refreshComplete() {
    if (const auto bar = loadingBarView.lock()) {
        bar->stopAnimating();
    }
    refreshState_ = QVRefreshState::Idle;
}

int QVRefreshingView::animateBarIsRefreshing(bool refreshing) {
    // The layout animates whether refreshing or not; only the return value differs.
    UIView::animate(kBarDuration, [this] { layoutIfNeeded(); });
    const auto bar = loadingBarView.lock();
    // The height is truncated to an int, so 4.0 gives 4. A missing bar, or refreshing false, gives
    // 0.
    return refreshing && bar ? static_cast<int>(bar->frame().size.height) : 0;
}
