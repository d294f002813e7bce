/*
 * Drives the refresh bar from the list's scroll callbacks. Scrolling stretches the bar, and a pull
 * past kPullDistance while dragging marks it Possible. A release aimed at offset 0 lets the bar
 * trigger. When deceleration ends with the bar Triggered, the reload runs and the list top moves
 * down by the bar's height; endRefreshing undoes that. offsetY_ keeps the last offset so
 * _contentMoved can report where the content top is.
 */
#include "app/Views/QVPullToRefresh.h"

#include <algorithm>

#include "app/Views/QVRefreshingView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIScrollView.h"

QVPullToRefresh::QVPullToRefresh(Parts parts, std::function<void()> reload)
    : parts_(std::move(parts)), reload_(std::move(reload)) {}

void QVPullToRefresh::scrollViewDidScroll(UIScrollView& scrollView) {
    const auto bar = parts_.bar.lock();
    if (!bar) {
        return;
    }
    const CGPoint offset = scrollView.contentOffset();
    offsetY_ = offset.y;
    // Only a pull past the top (offset 0 or less) stretches the bar.
    if (offset.y <= 0) {
        bar->stretchBarByOffset(offset);
    }
    if (const auto height = parts_.barHeight.lock()) {
        // The bar's height follows the pull but never goes below kRestingBarHeight: offset -30
        // gives 30 and -2 gives 5. Scrolled down, it collapses to 0.
        height->setConstant(offset.y <= 0 ? std::max(-offset.y, kRestingBarHeight) : 0);
    }
    _contentMoved();
    if (const auto root = parts_.root.lock()) {
        root->layoutIfNeeded();
    }
    // isDragging_ is required, so a bounce past -50 with no finger on the list does not arm it.
    // Offset -60 while dragging sets Possible.
    if (isDragging_ && offset.y <= -kPullDistance) {
        bar->setRefreshState(QVRefreshState::Possible);
    }
}

void QVPullToRefresh::scrollViewWillBeginDragging() {
    isDragging_ = true;
}

void QVPullToRefresh::scrollViewWillEndDragging(CGPoint targetContentOffset) {
    // Only a release that sends the list back to its top.
    if (!isDragging_ || targetContentOffset.y != 0) {
        return;
    }
    // refreshIfRequired acts only on a Possible bar, then the bar's layout animates.
    if (const auto bar = parts_.bar.lock()) {
        bar->refreshIfRequired();
        bar->animateBarIsRefreshing(true);
    }
}

void QVPullToRefresh::scrollViewDidEndDragging() {
    isDragging_ = false;
}

void QVPullToRefresh::scrollViewDidEndDecelerating() {
    const auto bar = parts_.bar.lock();
    // Only a bar the release left Triggered starts the reload, and only once the list has stopped.
    if (!bar || bar->refreshState() != QVRefreshState::Triggered) {
        return;
    }
    bar->setRefreshState(QVRefreshState::Refreshing);
    reload_();
    if (const auto top = parts_.listTop.lock()) {
        // The list top's constant becomes the bar's height, as returned by
        // animateBarIsRefreshing(true).
        top->setConstant(bar->animateBarIsRefreshing(true));
    }
    _contentMoved();
    if (const auto root = parts_.root.lock()) {
        root->layoutIfNeeded();
    }
}

void QVPullToRefresh::endRefreshing() {
    const auto bar = parts_.bar.lock();
    if (!bar) {
        return;
    }
    // The bar goes back to Idle and the list top to 0.
    bar->refreshComplete();
    if (const auto top = parts_.listTop.lock()) {
        top->setConstant(bar->animateBarIsRefreshing(false));
    }
    _contentMoved();
}

void QVPullToRefresh::_contentMoved() {
    const auto top = parts_.listTop.lock();
    if (contentTopDidMove_ && top) {
        // The content top is the list top's constant minus the last offset. A top of 4 with an
        // offset of -20 gives 24.
        contentTopDidMove_(top->constant() - offsetY_);
    }
}
