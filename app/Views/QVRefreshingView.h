#pragma once

#include <memory>

#include "app/Views/QVBaseView.h"
#include "app/Views/QVLoadingBarView.h"
#include "platform/ui/UILabel.h"

enum class QVRefreshState : unsigned {
    Idle = 0,
    // Pulled past the threshold while dragging.
    Possible = 1,
    // Released while possible: the bar animates.
    Triggered = 2,
    // Set by the owner once the scrolling has stopped and the reload runs.
    Refreshing = 3,
};

// The pull-to-refresh bar of the dashboard and the show page, driven by their QVPullToRefresh. Its
// set-up runs when it is placed in a nib.
class QVRefreshingView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    void awakeFromNib() override;
    // The label shows only once the bar is tall enough to hold it.
    void layoutSubviews() override;

    // Keeps the offset and stretches the bar by its vertical part, toward zero.
    void stretchBarByOffset(CGPoint offset);
    QVRefreshState refreshState() const { return refreshState_; }
    void setRefreshState(QVRefreshState state) { refreshState_ = state; }
    // Only when possible: triggered, and the bar starts; with the content back at rest, also the
    // bar's room is made.
    void refreshIfRequired();
    void refreshComplete();
    // Lays the bar out over 0.25 s; answers the room the content leaves for it: the bar's height
    // while refreshing, else 0.
    int animateBarIsRefreshing(bool refreshing);

    // How long the bar's layout animates.
    static constexpr double kBarDuration = 0.25;
    // The label's height and the room around it.
    static constexpr CGFloat labelShownHeight = 28;

    CGPoint currentOffset;
    std::weak_ptr<UILabel> refreshLabel;
    std::weak_ptr<QVLoadingBarView> loadingBarView;

  private:
    QVRefreshState refreshState_ = QVRefreshState::Idle;
};
