#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/CGGeometry.h"

class NSLayoutConstraint;
class QVRefreshingView;
class UIScrollView;
class UIView;

// Pull to refresh for a screen's vertical list under its refreshing bar. The list's data source
// hands it the scroll callbacks. Pulled past the threshold with the finger on it, then released
// toward the top, the bar starts; once the list comes to rest it moves down to make room for the
// bar and the screen's reload runs. The screen ends it when the reload is over, whether it worked
// or not.
class QVPullToRefresh {
  public:
    // How far the list must be pulled down, while dragged, for a refresh.
    static constexpr CGFloat kPullDistance = 50;
    // What shows of a bar whose height follows the pull, with the list at its top.
    static constexpr CGFloat kRestingBarHeight = 5;

    struct Parts {
        // Laid out as the bar follows the list.
        std::weak_ptr<UIView> root;
        std::weak_ptr<QVRefreshingView> bar;
        // The list's top: down by the bar's height while refreshing.
        std::weak_ptr<NSLayoutConstraint> listTop;
        // For a bar that grows with the pull; none for one at full height behind the list.
        std::weak_ptr<NSLayoutConstraint> barHeight;
    };

    QVPullToRefresh(Parts parts, std::function<void()> reload);

    // Told where the content's top edge is, below the list's own top, each time it moves: the
    // list scrolls or makes room for the bar.
    void setContentTopDidMove(std::function<void(CGFloat)> didMove) {
        contentTopDidMove_ = std::move(didMove);
    }

    void scrollViewDidScroll(UIScrollView& scrollView);
    void scrollViewWillBeginDragging();
    void scrollViewWillEndDragging(CGPoint targetContentOffset);
    void scrollViewDidEndDragging();
    void scrollViewDidEndDecelerating();
    // The reload is over: the bar stops and the list takes its place back.
    void endRefreshing();

    bool isDragging() const { return isDragging_; }

  private:
    void _contentMoved();

    Parts parts_;
    std::function<void()> reload_;
    std::function<void(CGFloat)> contentTopDidMove_;
    bool isDragging_ = false;
    CGFloat offsetY_ = 0;
};
