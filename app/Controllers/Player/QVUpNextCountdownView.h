#pragma once

#include "app/Views/Player/QVPlayerLoadingView.h"

// The up-next countdown: the start-up ring drawn as a thin white ring, full when the credits
// begin, that empties from the top clockwise as the video runs to its end. It has no timer and
// never stalls: the player's progress moves it.
class QVUpNextCountdownView : public QVPlayerLoadingView {
  public:
    static constexpr double kStepDuration = 0.1;

    using QVPlayerLoadingView::QVPlayerLoadingView;

    std::shared_ptr<UIColor> loopBackgroundColor() const override;
    std::shared_ptr<UIColor> loopForegroundColor() const override;
    CGFloat borderThickness() const override { return 2.5; }
    int animationMode() const override { return 1; }
    void didBeginLoading() override;
    void didFinishLoading() override;
    // The ring's own nib is the start-up ring's.
    std::string nibName() const override { return "QVPlayerLoadingView"; }

    // 0 (full ring) to 1 (empty), the value the ring is moving to; values outside are held at
    // the ends.
    double percentage() const { return percentage_; }
    // Moves the ring there over a tenth of a second, from what it shows now.
    void setPercentage(double percentage);

  private:
    double percentage_ = 0;
};
